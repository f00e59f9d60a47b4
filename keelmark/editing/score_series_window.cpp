#include "keelmark/editing/score_series_window.h"

namespace km::editing {

// Placeholder until the window is built.
int ScoreSeriesUI() { return 0; }

} // namespace km::editing
