#pragma once

// Scripted input for tests (header only; the test program links the window runtime through the
// module it tests). Including this header makes every script fault fail the running test: a window
// that waits for input the script did not give, a message box or dialog the script did not expect,
// an action on a missing or disabled control, and actions left over when the Script ends.
//
//     platform::ui::Script s;
//     km::test::AnswerMyMessage(s, "does not exist");      // the next MyMessage, its text checked
//     EXPECT_EQ(km::services::ParseRaceList("9", list), 0);

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/script.h"

namespace km::test {

inline void FailOnScriptFault(const std::string& text)
{
    ADD_FAILURE() << "Scripted input: " << text;
}

inline const bool kScriptFaultsFailTests = (platform::ui::SetScriptFailureHandler(&FailOnScriptFault), true);

// Collects script faults instead of failing, for tests that check that a fault is reported.
class ScriptFaults {
public:
    ScriptFaults()
    {
        platform::ui::SetScriptFailureHandler([this](const std::string& text) { faults_.push_back(text); });
    }
    ~ScriptFaults() { platform::ui::SetScriptFailureHandler(&FailOnScriptFault); }
    ScriptFaults(const ScriptFaults&) = delete;
    ScriptFaults& operator=(const ScriptFaults&) = delete;

    const std::vector<std::string>& list() const { return faults_; }
    bool any(const std::string& containing) const
    {
        for (const auto& f : faults_) {
            if (f.find(containing) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> faults_;
};

// Checks, when the window waits, that a control's text holds `containing`.
inline platform::ui::Script& ExpectHolds(platform::ui::Script& s, const std::string& control,
                                         const std::string& containing)
{
    return s.run([control, containing](platform::ui::Window& w) {
        const std::string text = w.text(control);
        EXPECT_NE(text.find(containing), std::string::npos)
            << w.key() << ": " << control << " holds \"" << text << "\", expected it to hold \"" << containing << "\"";
    });
}

// ---- The program's message windows (keelmark/services/messages.h), answered by script

// The next general message (MyMessage) is read and closed with OK.
inline platform::ui::Script& AnswerMyMessage(platform::ui::Script& s, const std::string& containing = "")
{
    s.window("WinMyMessage");
    if (!containing.empty()) {
        ExpectHolds(s, "STR", containing);
    }
    return s.press("OK");
}

// The next long message (MessageList) is read and closed with OK.
inline platform::ui::Script& AnswerMessageList(platform::ui::Script& s, const std::string& containing = "")
{
    s.window("WinMyMessage2");
    if (!containing.empty()) {
        ExpectHolds(s, "STR", containing);
    }
    return s.press("OK");
}

// The next question (Confirm) is answered 1 Yes, -1 No or 0 Cancel.
inline platform::ui::Script& AnswerConfirm(platform::ui::Script& s, int answer, const std::string& containing = "")
{
    s.window("WinConfirm");
    if (!containing.empty()) {
        ExpectHolds(s, "STR", containing);
    }
    return s.press(answer > 0 ? "YES" : answer < 0 ? "NO" : "CANCEL");
}

// The next one-time message (OnceMessage) is closed with OK, ticking "don't show again" if asked.
inline platform::ui::Script& AnswerOnceMessage(platform::ui::Script& s, bool dontShowAgain = false,
                                               const std::string& containing = "")
{
    s.window("WinOnceMsg");
    if (!containing.empty()) {
        ExpectHolds(s, "STR", containing);
    }
    if (dontShowAgain) {
        s.tick("DONTSHOWAGAIN");
    }
    return s.press("OK");
}

} // namespace km::test
