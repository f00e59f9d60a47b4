#pragma once

// The two small windows of a new series: "New Series" asks how many races and competitors an empty
// series starts with and creates it; "New series information" shows the notes of a series just made
// from a pro-forma.

namespace km::editing {

// 0 when the new series was created, 1 when the user cancelled.
int NewSeries();
void ProFormaOptions();

} // namespace km::editing
