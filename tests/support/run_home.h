#pragma once

#include "tests/support/script_store.h"

namespace km::test {

// A home of the run's own: from its making to the end of the process, $HOME and the desktop's
// folders for settings, caches, data and state ($XDG_CONFIG_HOME and the like) lie in a fresh
// settings store (script_store.h), removed when the object goes. Nothing the tests do or start
// then reads or writes the home of whoever runs them: not the program's settings, not a helper's
// ledger of its workbook copies, not what Chromium, Calc, the desktop's settings, the fonts or
// Python keep there. Whatever the run starts inherits it. A process that cannot make one ends at
// once (status 1), saying so, before it could touch the user's home.
class RunHome {
public:
    RunHome();
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

private:
    StoreFolder folder_; // $XDG_CONFIG_HOME is its "config"
};

} // namespace km::test
