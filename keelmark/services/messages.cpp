/*
 * Turns the program's messages into windows, log entries or diverted text. Each message function
 * first offers its text to DivertMessage and calls the matching desktop function only when that
 * declines and one is installed. MyMessage and MessageList share ShowMessage and differ only in
 * the window key. CopyMessageToClipboard stands apart: it is not diverted, and builds a block of
 * labelled lines ahead of the text.
 */
#include "keelmark/services/messages.h"

#include <ctime>

#include "keelmark/services/desktop.h"
#include "keelmark/services/log.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/version.h"

namespace km::services {

Slot<std::string()> OpenSeriesName("name of the open series");

namespace {

constexpr std::size_t kLongText = 10000;
constexpr std::size_t kShortText = 1000;

// Holds the built-in version until SetProgramVersionText replaces it. ProgramVersionText returns a
// reference to this same string, so a reference kept by a caller sees a later change.
std::string& VersionText()
{
    static std::string version(kKeelmarkVersion);
    return version;
}

// The label of a clipboard line, padded to 14 characters.
std::string Label(const std::string& label)
{
    // "Version:" has 8 characters and gains 6 blanks, so the values line up. A label longer than
    // 14 would be cut.
    std::string padded = label;
    padded.resize(14, ' ');
    return padded;
}

std::string LongDate(const std::tm& t)
{
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%A, %B ", &t);
    // The day is added by hand to appear without a leading zero, which %d would give. tm_year
    // counts from 1900, so 125 becomes 2025.
    return std::string(buffer) + std::to_string(t.tm_mday) + ", " + std::to_string(t.tm_year + 1900);
}

std::string LongTime(const std::tm& t)
{
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &t);
    return buffer;
}

// MyMessage and MessageList.
void ShowMessage(const char* key, const std::string& text)
{
    const std::string shown = text.substr(0, kLongText);
    // Both windows divert under the kind "Message", so a catcher cannot tell a MyMessage from a
    // MessageList. The log entry here is made only for diverted text.
    if (DivertMessage("Message", shown)) {
        AddToLog(Translate("Message -") + " " + Clip(shown));
        return;
    }
    if (Installed(GetDesktop().message)) {
        GetDesktop().message(key, shown);
    }
}

} // namespace

void MyMessage(const std::string& text)
{
    ShowMessage("WinMyMessage", text);
}

void MessageList(const std::string& text)
{
    ShowMessage("WinMyMessage2", text);
}

int Confirm(const std::string& text, int defaultAnswer)
{
    // The question is never cut: what it asks stands at its end, after file names of any length and
    // what they tell (the question's box scrolls).
    const std::string& question = text;
    // True only in headless mode with no catcher. A caught question therefore returns its default
    // answer without writing an "Answered:" line.
    const bool toTheTerminal = MessagesGoToStandardError();
    if (DivertMessage("Confirm", question)) {
        AddToLog(Translate("Confirm -") + " " + question);
        if (toTheTerminal) {
            // Whoever reads the run's output learns what was done, not only what was asked.
            WriteErrorLine(Translate("Answered:") + " " + Translate(defaultAnswer == kDefaultYes ? "Yes" : "No") + " " +
                           Translate("(the default)"));
        }
        return defaultAnswer; // the window's default button
    }
    // With no confirm window installed the answer is 0, the same as Cancel, and not the default
    // answer.
    return Installed(GetDesktop().confirm) ? GetDesktop().confirm(question, defaultAnswer) : 0;
}

void OnceMessage(const std::string& text, const std::string& caption, const std::string& key)
{
    // A missing setting reads as "0" and shows the hint. The cast drops any fraction, so only a
    // value of at least 1, or at most -1, suppresses it. A suppressed hint reaches neither a
    // catcher nor the log.
    if (static_cast<long>(TextToReal(GetSetting("SkipOneTime", key, "0"))) != 0) {
        return;
    }
    const std::string shown = text.substr(0, kShortText);
    if (DivertMessage("Message", shown)) {
        AddToLog(Translate("Once message -") + " " + shown);
        return;
    }
    if (Installed(GetDesktop().onceMessage)) {
        GetDesktop().onceMessage(shown, caption, key);
    }
}

void PlainMessage(const std::string& text)
{
    // Unlike the other messages, this one is passed on uncut and adds nothing to the log when
    // diverted.
    if (DivertMessage("Message", text)) {
        return;
    }
    if (Installed(GetDesktop().messageBox)) {
        GetDesktop().messageBox(text);
    }
}

void CopyMessageToClipboard(const std::string& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string clip;
    clip += Label("Version:") + VersionText() + "\r\n";
    clip += Label("Installed:") + GetSetting("Install", "Date", "Unknown") + "\r\n";
    clip += Label("Date:") + LongDate(local) + "\r\n";
    clip += Label("Time:") + LongTime(local) + "\r\n";
    clip += Clip(text);
    if (Installed(GetDesktop().clipboard)) {
        GetDesktop().clipboard(clip);
    }
}

void SetProgramVersionText(const std::string& version)
{
    VersionText() = version;
}

const std::string& ProgramVersionText()
{
    return VersionText();
}

} // namespace km::services
