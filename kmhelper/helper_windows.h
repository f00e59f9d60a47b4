#pragma once

namespace kmhelper {

// Makes KMHelper's window layout (":/windows/WinKMHelper.ui") and its icon, compiled into the
// helper, available to the window runtime; calling it again does nothing.
void RegisterHelperWindows();

// The program's icon, for its window and its message boxes.
inline constexpr const char* kHelperIcon = ":/images/kmhelper.png";

} // namespace kmhelper
