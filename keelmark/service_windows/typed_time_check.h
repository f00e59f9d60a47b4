#pragma once

// A start, finish or elapsed time as a race officer types it into a window: checked before it is
// stored (keelmark/services/typed_times.h says which texts read as times), and a text that is not a
// time is refused where it was typed, so that it can be mended there.

#include <string>
#include <string_view>

#include "keelmark/services/typed_times.h"
#include "platform/ui/window.h"

namespace km::services {

// The time typed into a control of a window: true when it reads; else the user is told which time
// cannot be read and how to type it, the cursor goes back to the control and the result is false.
bool CheckTypedTime(platform::ui::Window& w, const std::string& control, TimeKind kind,
                    std::string_view dateOrder = {});

} // namespace km::services
