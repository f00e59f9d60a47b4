#pragma once

// What the services show on the desktop: the message windows, the scoring-problem window, the busy
// pointer and the beep. The windows, a library of their own (keelmark/service_windows), install
// themselves at start (InstallMessageWindows, which the program and the tests call through their
// wiring); a tool that shows no window installs none and so never loads the windowing system. There
// every message is diverted to standard error before it gets here (message_service.h), and the
// pointer and the beep do nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/cursor_shape.h"

namespace km::services {

// What the scoring-problem window shows: the problem and the labels of its race, competitor and
// result ("N/A" for none), cut to the window's widths.
struct ScoringProblemShown {
    std::string text;
    std::string raceLabel;
    std::string comLabel;
    std::string resultLabel;
    std::int32_t comHandle = 0;
    std::int32_t racHandle = 0;
};

struct Desktop {
    std::function<void(platform::ui::CursorShape)> pointer;
    std::function<void()> beep;
    // The message windows, for a message the service did not divert (messages.h says what each
    // shows); `key` is the window of a general message (WinMyMessage or WinMyMessage2).
    std::function<void(const char* key, const std::string& text)> message;
    // A question; `defaultAnswer` (1 Yes, -1 No) is the button Enter presses.
    std::function<int(const std::string& question, int defaultAnswer)> confirm;
    std::function<void(const std::string& text, const std::string& caption, const std::string& key)> onceMessage;
    std::function<void(const std::string& text)> messageBox;
    // Puts the text on the clipboard and says so.
    std::function<void(const std::string& text)> clipboard;
    std::function<void(const ScoringProblemShown& problem)> scoringProblem;
};

void SetDesktop(Desktop desktop);
const Desktop& GetDesktop();

// The desktop's beep; nothing without windows.
void Beep();

// Whether the window `show` is installed. A message the service did not divert while no window is
// installed is a fault of the wiring: it is reported as an unconnected slot is (slot.h).
void ReportNoMessageWindows();
template <typename Function> bool Installed(const Function& show)
{
    if (!show) {
        ReportNoMessageWindows();
    }
    return static_cast<bool>(show);
}

} // namespace km::services
