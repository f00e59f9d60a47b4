#include "keelmark/services/messages.h"

#include <ctime>

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/log.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/version.h"
#include "keelmark/services/window_protocol.h"
#include "platform/ui/dialogs.h"

namespace km::services {
namespace {

using platform::ui::EventKind;

constexpr std::size_t kLongText = 10000;
constexpr std::size_t kShortText = 1000;

std::string& VersionText()
{
    static std::string version(kKeelmarkVersion);
    return version;
}

std::function<std::string()>& OpenSeriesName()
{
    static std::function<std::string()> source;
    return source;
}

// The label of a clipboard line, padded to 14 characters.
std::string Label(const std::string& label)
{
    std::string padded = label;
    padded.resize(14, ' ');
    return padded;
}

std::string LongDate(const std::tm& t)
{
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%A, %B ", &t);
    return std::string(buffer) + std::to_string(t.tm_mday) + ", " + std::to_string(t.tm_year + 1900);
}

std::string LongTime(const std::tm& t)
{
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &t);
    return buffer;
}

// The opening common to the message windows: what the window shows goes to the log book after the
// window's prefix, the busy pointer goes, and the text box shows the text.
void OpenMessageWindow(Window& w, const char* logPrefix, const std::string& logged, const std::string& shown)
{
    AddToLog(Translate(logPrefix) + " " + logged);
    ClearBusyCursor();
    w.setText("STR", shown);
}

// OK closes a message window (as its close box does); the copy button copies the text and leaves the
// window open.
void MessageButton(Window& w, const platform::ui::Event& ev)
{
    if (ev.control == "OK") {
        w.close(platform::ui::kCompleted);
    } else if (ev.control == "COPY") {
        CopyMessageToClipboard(w.text("STR"));
    }
}

// MyMessage and MessageList.
void ShowMessage(const char* key, const std::string& text)
{
    const std::string shown = text.substr(0, kLongText);
    if (DivertMessage("Message", shown)) {
        AddToLog(Translate("Message -") + " " + Clip(shown));
        return;
    }
    Window w(key);
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OpenMessageWindow(w, "Message -", Clip(shown), shown);
            w.focus("OK");
            break;
        case EventKind::Accepted:
            MessageButton(w, ev);
            break;
        default:
            break;
        }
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

int Confirm(const std::string& text)
{
    const std::string question = text.substr(0, kShortText);
    if (DivertMessage("Confirm", question)) {
        AddToLog(Translate("Confirm -") + " " + question);
        return 1; // the window's default button
    }
    int answer = 0;
    Window w("WinConfirm");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow: {
            OpenMessageWindow(w, "Confirm -", question, "\r\n" + question);
            const std::string series = OpenSeriesName() ? OpenSeriesName()() : std::string();
            if (!IsBlank(series)) {
                w.setCaption(Clip(series));
            }
            w.focus("YES");
            break;
        }
        case EventKind::Accepted:
            if (ev.control == "YES") {
                answer = 1;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "NO") {
                answer = -1;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                answer = 0;
                w.close(platform::ui::kCancelled);
            }
            break;
        case EventKind::CloseWindow:
            if (w.response() != platform::ui::kCompleted) {
                answer = 0;
            }
            break;
        default:
            break;
        }
    }
    return answer;
}

void OnceMessage(const std::string& text, const std::string& caption, const std::string& key)
{
    if (static_cast<long>(TextToReal(GetSetting("SkipOneTime", key, "0"))) != 0) {
        return;
    }
    const std::string shown = text.substr(0, kShortText);
    if (DivertMessage("Message", shown)) {
        AddToLog(Translate("Once message -") + " " + shown);
        return;
    }
    Window w("WinOnceMsg");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OpenMessageWindow(w, "Once message -", shown, shown);
            w.setText("CAP", caption.substr(0, 100));
            w.setChecked("DONTSHOWAGAIN", false);
            w.focus("OK");
            break;
        case EventKind::Accepted:
            MessageButton(w, ev);
            break;
        case EventKind::CloseWindow: // however the window closes
            if (w.checked("DONTSHOWAGAIN")) {
                PutSetting("SkipOneTime", key, "1");
            }
            break;
        default:
            break;
        }
    }
}

void PlainMessage(const std::string& text)
{
    if (DivertMessage("Message", text)) {
        return;
    }
    platform::ui::MessageBox(text);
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
    platform::ui::SetClipboardText(clip);
    platform::ui::MessageBox("The message is now in the windows clipboard.  You can usually paste it into other "
                             "applications and emails etc using a Edit+Paste menu or the Ctrl+V key.");
}

void SetProgramVersionText(const std::string& version)
{
    VersionText() = version;
}

void SetOpenSeriesNameSource(std::function<std::string()> source)
{
    OpenSeriesName() = std::move(source);
}

} // namespace km::services
