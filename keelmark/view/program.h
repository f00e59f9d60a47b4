#pragma once

namespace km::view {

// The program's start: reads the command line, sets up the services and opens the series window.
int RunKeelmark(int argc, char** argv);

} // namespace km::view
