/*
 * Puts the window protocol's global state back to the values it is defined with, 8 for
 * ClearTypeOption included.
 */
#include "keelmark/service_windows/reset_service_windows.h"

#include "keelmark/service_windows/window_protocol.h"

namespace km::services {

void ResetServiceWindows()
{
    CurrentWindowKey.clear();
    WindowResponse = 0;
    HarvestMode = false;
    GenerateTips = false;
    ClearTypeOption = 8;
    CharsetOption = 0;
}

} // namespace km::services
