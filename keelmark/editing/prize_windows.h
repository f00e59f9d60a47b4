#pragma once

// The prize windows: Prizes (the list of prize categories), Edit prize (one category) and Select
// competitors for prize (competitors picked one by one into HANDLEQ).

namespace km::editing {

// The list of prizes; Cancel puts the table back as it was when the window opened. Returns the
// window's response (1 OK, 2 cancelled).
int EditPrizes();
// Prize n of SERPRIZEQ.
void EditPrize(long n);
// Returns 1 after OK, and HANDLEQ then holds the chosen handles; 2 after Cancel.
int SelectCompetitorsForPrize();

} // namespace km::editing
