/*
 * Passes calls of unconnected slots to the installed handler, or to the debug trace when there is
 * none.
 */
#include "keelmark/services/slot.h"

#include <string>

#include "keelmark/services/trace.h"

namespace km::services {
namespace {

std::function<void(std::string_view)>& Handler()
{
    // Built on first use, so it exists even for a call during another module's static
    // initialisation.
    static std::function<void(std::string_view)> handler;
    return handler;
}

} // namespace

void ReportUnconnectedSlot(std::string_view name)
{
    if (const auto& handler = Handler()) {
        handler(name);
    } else {
        DebugLine("Unconnected slot: " + std::string(name));
    }
}

void SetUnconnectedSlotHandler(std::function<void(std::string_view name)> handler)
{
    Handler() = std::move(handler);
}

} // namespace km::services
