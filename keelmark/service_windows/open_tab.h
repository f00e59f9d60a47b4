#pragma once

// The tab a window with tab pages shows when it opens again: the one it showed when it was last
// left, kept in the "Remember" settings under a key of the window's own.

#include <string>

#include "platform/ui/window.h"

namespace km::services {

// The tab (1-based) remembered under `key`, for a sheet of `tabs` tabs: the setting read as a number
// (a fraction cut to the whole number below), clamped to 1..tabs; 1 when the setting is missing or
// not a number.
int RememberedTab(const std::string& key, int tabs);

// Shows on `sheet` the tab remembered under `key`, clamped to the sheet's tabs; returns that tab.
int RestoreOpenTab(platform::ui::Window& window, const std::string& sheet, const std::string& key);

// Remembers under `key` the tab `sheet` shows now.
void RememberOpenTab(const platform::ui::Window& window, const std::string& sheet, const std::string& key);
// Remembers `tab` under `key`: for a window that keeps track of its tab itself, or a command that
// chooses the tab a window opens on.
void RememberTab(const std::string& key, int tab);

} // namespace km::services
