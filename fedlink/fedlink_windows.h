#pragma once

namespace fedlink {

// The program's icon among the registered resources.
inline constexpr const char* kFedlinkIcon = ":/images/fedlink.png";

// Makes Fedlink's window layouts and its icon, compiled into the program, available to the window runtime;
// calling it again does nothing.
void RegisterFedlinkWindows();

} // namespace fedlink
