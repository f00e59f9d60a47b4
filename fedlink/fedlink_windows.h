#pragma once

namespace fedlink {

// Makes Fedlink's window layouts, compiled into the program, available to the window runtime;
// calling it again does nothing.
void RegisterFedlinkWindows();

} // namespace fedlink
