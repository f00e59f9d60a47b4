#pragma once

#include <string>

// The work of score-series, for the tool and for the tests that watch what a run does: loads IN,
// scores it with the scoring system it remembers and saves the scored series to OUT. The modules
// must be connected and the settings location set. Returns the tool's exit status: 0 done (or the
// read-back summary matches EXPECT), 1 the run stopped, 2 the series could not be loaded or saved
// (or was read with records left out from the very file OUT names, which it is not written over),
// 3 the summary differs from EXPECT. Messages and scoring problems go to standard error.
int ScoreSeriesFile(const std::string& in, const std::string& out, const std::string& expect);
