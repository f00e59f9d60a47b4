#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// Creates the process's single GUI application object, runs `body` on the GUI thread and returns
// its result. Every program (Keelmark and its helpers) starts through here.
int RunApplication(int argc, char** argv, const std::function<int()>& body);

// A plain top-level window with a title, shown until the user closes it; returns 0 when it closes.
int ShowPlaceholderWindow(const std::string& title, const std::string& text);

}  // namespace platform::ui
