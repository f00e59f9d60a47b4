/*
 * Sets four variables of the process's environment once the store exists: folder_ is built before
 * the constructor's body and has by then already redirected $XDG_CONFIG_HOME.
 */
#include "tests/support/run_home.h"

#include <cstdio>
#include <cstdlib>

namespace km::test {

RunHome::RunHome()
{
    if (folder_.path().empty()) {
        std::fprintf(stderr, "no home of the run's own could be made; nothing is run in the user's home\n");
        std::exit(1);
    }
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::setenv("XDG_CACHE_HOME", folder_.file("cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", folder_.file("data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", folder_.file("state").c_str(), 1);
}

} // namespace km::test
