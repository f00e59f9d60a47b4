#pragma once

// The Score series window: which scoring system, which groups and how, then the scoring run.

namespace km::editing {

// 1 when the series was scored, 0 when the window was left without scoring.
int ScoreSeriesUI();

} // namespace km::editing
