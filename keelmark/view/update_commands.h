#pragma once

// The Help menu's check for a newer version of Keelmark.

#include "keelmark/view/series_window.h"

namespace km::view {

// Asks the version page; offers the download page when a newer version is out, else says that
// this one is the latest.
int CheckNewVersionCommand(SeriesWindow& sw);

} // namespace km::view
