#pragma once

// Texts made into items of a pop-up menu (platform::ui::PopupMenu).

#include <string>

namespace km::view {

// A text as one item of a pop-up menu: a "|" or a brace would split it into several items, and a
// choice would then run on another entry than the one it shows.
std::string AsOneMenuItem(std::string text);

} // namespace km::view
