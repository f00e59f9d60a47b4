#pragma once

namespace km::publishing {

struct PublishRun;

// The flight options window: the title with its history, the race whose starts are the flights and
// the notes printed after each flight's table. Next stores them as series options and gives 1;
// Cancel or closing stores nothing and gives 2. In the headless message mode (tools) no window
// opens: the options are taken as they stand, as Next would take them.
int WinPublishFlightOptions();

// The flight assignments page: after its options window, one table per start of the chosen race
// with the competitors that start takes in that race, each on a printed page of its own. Returns
// the window's response (1 written, 2 cancelled).
int FlightWiz(PublishRun& run);

// ---- Shared by the window and the page ------------------------------------------------------------

// The race of that rank into RACQ.rec; false when the series has none.
bool GetRaceOfRank(long rank);
// The race number the window offers: at least 1, at most the number of races.
long HeldRaceNumber(long rank);

} // namespace km::publishing
