#pragma once

// A window whose procedure waits for work of its own as well as for the user: a thread whose result
// is posted to the window (Window::post). While that work is under way, a scripted window that
// waits with no action of the script for it next waits for the work, instead of failing for want
// of input, so that a program run on the offscreen platform without a script goes on as on a screen.

#include "platform/ui/window.h"

namespace platform::ui {

void SetAwaitingWork(Window& window, bool on);

} // namespace platform::ui
