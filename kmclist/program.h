#pragma once

namespace kmclist {

// KMCList's start: the main dialog, until it closes. "/stick" on the command line reads Keelmark's
// settings from keelmark.ini beside the program (as a portable Keelmark keeps them).
int RunKmcList(int argc, char** argv);

// Makes KMCList's window layouts available to the window runtime; calling it again does nothing.
void RegisterKmcListWindows();

} // namespace kmclist
