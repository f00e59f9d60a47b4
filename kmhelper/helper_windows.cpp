#include "kmhelper/helper_windows.h"

// Defined in the resource compiler's output for kmhelper_windows.qrc (see CMakeLists.txt).
int qInitResources_kmhelper_windows();

namespace kmhelper {

void RegisterHelperWindows()
{
    static const int registered = qInitResources_kmhelper_windows();
    (void)registered;
}

} // namespace kmhelper
