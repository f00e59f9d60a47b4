#pragma once

namespace km::resources {

// Makes the window layouts and images compiled into the program (":/windows/<key>.ui",
// ":/images/<name>") available to the window runtime. The programs that show windows call it at
// start, before the first window opens (ConnectModules does); calling it again does nothing. A
// program that never calls it links neither the layouts nor the library that holds them.
void RegisterWindowLayouts();

} // namespace km::resources
