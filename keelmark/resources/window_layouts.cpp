#include "keelmark/resources/window_layouts.h"

// Defined in the resource compiler's output for keelmark_windows.qrc (see CMakeLists.txt).
int qInitResources_keelmark_windows();

namespace km::resources {

void RegisterWindowLayouts()
{
    static const int registered = qInitResources_keelmark_windows();
    (void)registered;
}

} // namespace km::resources
