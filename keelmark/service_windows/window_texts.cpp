/*
 * Walks over the texts and tips of an open window to translate them, record them for the locale or
 * list them on a documentation page. Translating and harvesting share VisitLocaleTexts, which
 * picks the texts and hands each to a callback with its type name, control number and a setter.
 * Both look entries up under CurrentWindowKey, so the key must be set before they run. The page is
 * built by DumpWindowTexts and written by WriteWindowDocPage, which stops further pages after a
 * failure.
 */
#include "keelmark/service_windows/window_texts.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/html.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "platform/files/line_text.h"

namespace km::services {
namespace {

using platform::ui::ControlInfo;
using platform::ui::ControlKind;

// Bounds both the text of a page and the line writer, as the whole page is written as one line.
constexpr std::size_t kPageWidth = 30000;
constexpr char kTipSuffix[] = "-TIP";

// The window itself (control 0, its caption) and then its controls in layout order.
std::vector<ControlInfo> WindowAndControls(const platform::ui::Window& window)
{
    std::vector<ControlInfo> all;
    all.push_back({0, std::string(), ControlKind::Window, window.caption(), std::string()});
    for (auto& control : window.controls()) {
        all.push_back(std::move(control));
    }
    return all;
}

// Runs `each` for every text and tip of the window that the locale covers: the text, its type name
// and a setter that puts a translation in its place.
using LocaleTextVisit = std::function<void(const std::string& text, const std::string& type, std::int32_t control,
                                           const std::function<void(const std::string&)>& replace)>;
void VisitLocaleTexts(platform::ui::Window& window, const LocaleTextVisit& each)
{
    // Walks over a list of its own, so a setter that changes the window does not disturb the loop.
    for (const ControlInfo& c : WindowAndControls(window)) {
        SpinBusyCursor();
        const int kind = ControlKindNumber(c.kind);
        if (HasLocaleText(kind) && !IsBlank(c.text)) {
            // The setter holds references to this control and the window, so a callback must use
            // it at once and not keep it.
            each(c.text, ControlTypeName(kind, ""), c.number, [&](const std::string& text) {
                // The window's own row has an empty name, so its text can only be set as the
                // caption.
                if (c.kind == ControlKind::Window) {
                    window.setCaption(text);
                } else {
                    window.setText(c.name, text);
                }
            });
        }
        // Tested apart from the text, so a control may be visited twice, once or not at all. The
        // suffix asks for a type name of the tip's own.
        if (HasLocaleTip(kind) && !IsBlank(c.tip)) {
            each(c.tip, ControlTypeName(kind, kTipSuffix), c.number,
                 [&](const std::string& tip) { window.setTip(c.name, tip); });
        }
    }
}

// A text as one line of a page: its line breaks become blanks.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        // Dropping the carriage return makes a Windows line break a single blank: "a\r\nb" becomes
        // "a b".
        if (c != '\r') {
            line += c == '\n' ? ' ' : c;
        }
    }
    return Clip(line);
}

} // namespace

// Several kinds may share a number, as List and Grid do. Status bars, calendars and unknown kinds
// give 0.
int ControlKindNumber(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Window:
        return kKindWindow;
    case ControlKind::Button:
        return kKindButton;
    case ControlKind::Check:
        return kKindCheckBox;
    case ControlKind::Radio:
        return kKindRadioButton;
    case ControlKind::Option:
        return kKindOption;
    case ControlKind::Group:
        return kKindGroup;
    case ControlKind::Box:
        return kKindBox;
    case ControlKind::Prompt:
        return kKindPrompt;
    case ControlKind::String:
        return kKindString;
    case ControlKind::Image:
        return kKindImage;
    case ControlKind::Entry:
        return kKindField;
    case ControlKind::Text:
        return kKindText;
    case ControlKind::Spin:
        return kKindSpin;
    case ControlKind::Combo:
        return kKindDropCombo;
    case ControlKind::DropList:
        return kKindDropList;
    case ControlKind::List:
    case ControlKind::Grid: // the series grid is a list of the program's
        return kKindList;
    case ControlKind::Sheet:
        return kKindSheet;
    case ControlKind::Tab:
        return kKindTab;
    case ControlKind::Progress:
        return kKindProgress;
    case ControlKind::MenuItem:
        return kKindItem;
    case ControlKind::Menu:
        return kKindMenu;
    case ControlKind::StatusBar:
    case ControlKind::Calendar:
    case ControlKind::Unknown:
        break;
    }
    return 0;
}

void TranslateWindow(platform::ui::Window& window)
{
    if (IsBlank(Options.Locale)) {
        return;
    }
    // The character set option chose a Windows font's script; Qt's fonts cover every script, so
    // there is nothing to set.
    VisitLocaleTexts(window, [](const std::string& text, const std::string& type, std::int32_t control,
                                const std::function<void(const std::string&)>& replace) {
        const std::string translated = FindLocaleEntry(text, type, CurrentWindowKey, control);
        // A blank or equal entry leaves the text as the layout has it, so a gap in the locale
        // never empties a control.
        if (!IsBlank(translated) && !SameText(translated, text)) {
            replace(translated);
        }
    });
}

void HarvestWindowTexts(platform::ui::Window& window)
{
    if (IsBlank(Options.Locale)) {
        return;
    }
    // The setter goes unused, because harvesting reads the window and leaves it unchanged.
    VisitLocaleTexts(window, [](const std::string& text, const std::string& type, std::int32_t control,
                                const std::function<void(const std::string&)>&) {
        // Adds only what the lookup did not find, so an existing translation is not replaced by
        // the English text.
        if (IsBlank(FindLocaleEntry(text, type, CurrentWindowKey, control))) {
            AddLocaleEntry(text, text, type, CurrentWindowKey, control);
        }
    });
}

// Carries text and tip from one control to the next until a row is complete. A prompt "Name:" sets
// only the text; the entry after it brings the tip "Your name", and the row then shows the entry's
// type, "Name:" and "Your name".
std::string DumpWindowTexts(const platform::ui::Window& window)
{
    std::string page = "<table cellspacing=2 cellpadding=2 border=1>";
    std::string type;
    std::string text;
    std::string tip;
    for (const ControlInfo& c : window.controls()) {
        type = ControlTypeName(ControlKindNumber(c.kind), "");
        switch (c.kind) {
        case ControlKind::Prompt:
            text = c.text;
            break;
        case ControlKind::Entry:
        case ControlKind::Spin:
        case ControlKind::Combo:
        case ControlKind::DropList:
            tip = c.tip;
            break;
        case ControlKind::Button:
        case ControlKind::Option:
        case ControlKind::Check:
            text = c.text;
            tip = c.tip;
            break;
        default:
            break;
        }
        if (IsBlank(type) || IsBlank(text) || IsBlank(tip)) {
            continue; // a prompt's text waits for the control it labels
        }
        page += "<tr><td>" + HtmlEscape(Clip(type)) + "</td><td>" + HtmlEscape(OneLine(RemoveAmpersands(text))) +
                "</td><td>" + HtmlEscape(OneLine(tip)) + "</td></tr>";
        // Starts the next row afresh, so a prompt's text labels one control only.
        type.clear();
        text.clear();
        tip.clear();
    }
    page += "</table>";
    // The smaller of the two sizes is needed, since resize would pad a shorter page with null
    // characters.
    page.resize(std::min(page.size(), kPageWidth));
    return page;
}

// Goes through create, write and commit, each only if the one before it succeeded, and keeps the
// first error for the message.
void WriteWindowDocPage(const platform::ui::Window& window)
{
    const std::string fileName = Lower(Clip(CurrentWindowKey)) + ".htm";
    platform::files::LineTextWriter out(kPageWidth);
    // Names the step for the message. It becomes ADD once the file is created and stays so for the
    // commit, so a failed commit is reported as ADD too.
    const char* step = " :CREATE: ";
    platform::files::FileError error = out.create(fileName, platform::files::NamedBy::Program);
    if (!error.failed()) {
        step = " :ADD: ";
        error = out.writeLine(DumpWindowTexts(window));
    }
    if (!error.failed()) {
        error = out.commit();
    } else {
        // Reached when creating or writing failed; commit is then never called.
        out.abandon();
    }
    if (error.failed()) {
        // The Window constructor tests this flag before it asks for a page, so the windows that
        // follow write none and the message is not repeated for each.
        GenerateTips = false;
        PlainMessage(fileName + step + error.reason());
    }
}

} // namespace km::services
