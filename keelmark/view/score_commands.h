#pragma once

// The score commands of the series window: the only commands that score. Rescore scores with the
// series' own scoring system; the scoring-system pop-up rescores with another top-level system;
// Unscore clears what scoring calculated.

#include <string>

#include "keelmark/view/series_window.h"

namespace km::view {

int ScoreSeriesCommand(SeriesWindow& sw);
int RescoreSeriesCommand(SeriesWindow& sw);
int UnscoreSeriesCommand(SeriesWindow& sw);
// The Score button's right-click pop-up: one item per top-level scoring system.
int ScoringSystemPopup(SeriesWindow& sw);
// The text of a top-level system's pop-up item: its name and the field it scores or extracts by.
std::string ScoringSystemPopupItem();

} // namespace km::view
