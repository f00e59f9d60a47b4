#pragma once

// The tries of the "Edit scoring system" window: each formula field's Test button (the Test
// expression window with sample values bound), the listings of the discard and qualification
// profiles, and the rating system's Test tab. They work on what the window holds now, unsaved, and
// change nothing in the series; a formula edited in the Test expression window goes back into its
// field, which the editor stores on its OK.

#include <string>
#include <string_view>

#include "platform/ui/window.h"

namespace km::editing {

// Runs the try of a button of the editor; false when the control is not one of them. `ratingSystem`
// is the rating system the window has chosen (an NHC mode for NHC).
bool RunScoringSystemTrial(platform::ui::Window& w, const std::string& control, std::string_view ratingSystem);

} // namespace km::editing
