#pragma once

namespace kmhelper {

// Makes KMHelper's window layout (":/windows/WinKMHelper.ui"), compiled into the helper, available
// to the window runtime; calling it again does nothing.
void RegisterHelperWindows();

} // namespace kmhelper
