/*
 * Keeps the registered resets and runs them in order of registration, after ResetAll and before
 * the store's locations are reset.
 */
#include "tests/support/wiring.h"

#include <vector>

#include "keelmark/wiring/modules.h"
#include "platform/store/ini_store.h"

namespace km::test {
namespace {

std::vector<void (*)()>& HigherResets()
{
    // Built on first use, so registrations during static initialisation find it ready in whatever
    // order files initialise.
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

bool AlsoResetBeforeEachTest(void (*reset)())
{
    HigherResets().push_back(reset);
    return true;
}

void ResetEverything()
{
    km::wiring::ResetAll();
    for (void (*reset)() : HigherResets()) {
        reset();
    }
    platform::store::ResetStoreLocations();
}

} // namespace km::test
