#pragma once

#include <string>

#include "keelmark/view/series_window.h"

namespace km::view {

// A Publish menu item was chosen (one of sw.publishMenuItems): publishes the open series through
// the template of that item.
int PublishMenuItemChosen(SeriesWindow& sw, const std::string& item);

} // namespace km::view
