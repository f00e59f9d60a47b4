#include "fedlink/fedlink_windows.h"

// Defined in the resource compiler's output for fedlink_windows.qrc (see CMakeLists.txt).
int qInitResources_fedlink_windows();

namespace fedlink {

void RegisterFedlinkWindows()
{
    static const int registered = qInitResources_fedlink_windows();
    (void)registered;
}

} // namespace fedlink
