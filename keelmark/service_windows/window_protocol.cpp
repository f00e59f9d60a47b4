/*
 * Runs the steps that program windows share around the platform's window class. The constructor
 * sets the window key, then either harvests the texts and ends the window, or translates it and
 * restores its position. accept() groups the settings changed during one event and follows size
 * changes in place_, which closing() saves along with setting WindowResponse. The position
 * functions keep their numbers in the "Win" section under the window's key.
 */
#include "keelmark/service_windows/window_protocol.h"

#include <string>

#include "keelmark/service_windows/window_texts.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/trace.h"
#include "keelmark/services/translate.h"
#include "platform/ui/application.h"

namespace km::services {

std::string CurrentWindowKey;
std::int32_t WindowResponse = 0;
bool HarvestMode = false;
bool GenerateTips = false;
std::int32_t ClearTypeOption = 8;
std::int32_t CharsetOption = 0;

namespace {

using platform::ui::ControlKind;
using platform::ui::EventKind;
using platform::ui::Key;

// Cuts CurrentWindowKey only; the position settings are stored under the full key.
constexpr std::size_t kKeyWidth = 100;
constexpr char kSection[] = "Win";

int SettingNumber(const std::string& key, int defaultValue)
{
    return static_cast<int>(TextToReal(GetSetting(kSection, key, std::to_string(defaultValue))));
}

} // namespace

// ---- Window

Window::Window(const std::string& key) : platform::ui::Window(key)
{
    WindowResponse = 0;
    if (!loaded()) {
        WindowResponse = platform::ui::kCancelled;
        if (!platform::ui::CanShowWindows()) {
            // A program without windows (a command-line tool) says what it could not show; the
            // procedure sees a window closed at once, as cancelled.
            const std::string text = Translate("This program shows no windows; not opened:") + " " + key;
            if (!DivertMessage("Message", text)) {
                WriteErrorLine(text);
            }
        }
        return;
    }
    // The set-up step.
    opened_ = true;
    CurrentWindowKey = key.substr(0, kKeyWidth);
    // Comes before TranslateWindow, so the harvest records the layout's own texts and not
    // translations.
    if (HarvestMode) {
        HarvestWindowTexts(*this);
        if (GenerateTips) {
            WriteWindowDocPage(*this);
        }
        endNow(); // the close step saves the position as opened
        return;
    }
    TranslateWindow(*this);
    ClearBusyCursor();
    RestoreWindowPosition(*this, key, place_);
    alert(Key::F2);
}

Window::~Window()
{
    finish(); // the close step needs this object whole
}

platform::ui::Event Window::accept()
{
    // Ends the batch of the previous event before the flush, so that its settings are written
    // before the wait for the user begins.
    action_.reset();
    FlushSettings();
    platform::ui::Event ev = platform::ui::Window::accept();
    // After the last event no new batch is opened, so settings put after the procedure's loop are
    // not held back by this window.
    if (ev) {
        action_.emplace();
    }
    switch (ev.kind) {
    case EventKind::AlertKey:
        if (ev.key == Key::F2) {
            Trace(key());
        }
        break;
    // Keeps the latest normal bounds at hand, for a window that is later closed while maximised or
    // minimised.
    case EventKind::Sized:
        GetWindowPosition(*this, place_);
        break;
    default:
        break;
    }
    return ev;
}

void Window::closing()
{
    // A window whose layout did not load has no position to save.
    if (opened_) {
        SaveWindowPosition(*this, key(), place_);
    }
    // A window closed without a response counts as cancelled, so WindowResponse is never 0 after
    // this.
    WindowResponse = response() != 0 ? response() : platform::ui::kCancelled;
}

// ---- Positions

void RestoreWindowPosition(platform::ui::Window& window, const std::string& key, WindowPlace& place)
{
    // Fonts are only raised. With the option at 12, an entry of 9 points becomes 12 and one of 14
    // stays; at 8 or less nothing is touched.
    if (ClearTypeOption > 8) {
        for (const auto& control : window.controls()) {
            const bool entryLike = control.kind == ControlKind::Entry || control.kind == ControlKind::Combo ||
                                   control.kind == ControlKind::Spin || control.kind == ControlKind::Text ||
                                   control.kind == ControlKind::DropList;
            if (entryLike && window.fontSize(control.name) < ClearTypeOption) {
                window.setFontSize(control.name, ClearTypeOption);
            }
        }
    }
    place.M = SettingNumber(key + "M", 0);
    if (!window.minimized() && !window.maximized()) {
        const platform::ui::Rect own = window.geometry();
        // The bounds from the layout are the defaults, so a window without saved settings starts
        // from them.
        place.X = SettingNumber(key + "PX", own.x);
        place.Y = SettingNumber(key + "PY", own.y);
        // A window of fixed size keeps the size of its layout, even though a size was saved for it
        // as well.
        if (window.resizable()) {
            place.W = SettingNumber(key + "PW", own.width);
            place.H = SettingNumber(key + "PH", own.height);
        } else {
            place.W = own.width;
            place.H = own.height;
        }
        const platform::ui::Rect screen = platform::ui::Window::screen();
        if (place.W <= 10) {
            place.W = own.width;
        }
        if (place.H <= 10) {
            place.H = own.height;
        }
        if (place.X < 0) {
            place.X = screen.width / 10;
        }
        if (place.Y < 0) {
            place.Y = screen.height / 10;
        }
        // Runs after the size is settled, since it needs the final width. On a screen 1920 wide, a
        // window 400 wide may start at 1520 at most; a saved 1700 becomes 192.
        if (place.X > screen.width - place.W) {
            place.X = screen.width / 10;
        }
        if (place.Y > screen.height - place.H) {
            place.Y = screen.height / 10;
        }
        window.setGeometry({place.X, place.Y, place.W, place.H});
    }
    // Comes after the bounds, which are set while the window is still in its normal state.
    window.setMaximized(place.M != 0);
}

void GetWindowPosition(const platform::ui::Window& window, WindowPlace& place)
{
    if (window.minimized() || window.maximized()) {
        return;
    }
    const platform::ui::Rect r = window.geometry();
    place.X = r.x;
    place.Y = r.y;
    place.W = r.width;
    place.H = r.height;
    place.captured = 1;
}

// Takes place by value, so the caller's copy is not changed by the last reading. For a maximised
// or minimised window that reading does nothing, and the bounds captured earlier are saved.
void SaveWindowPosition(const platform::ui::Window& window, const std::string& key, WindowPlace place)
{
    GetWindowPosition(window, place);
    if (place.captured == 0) {
        return;
    }
    // Lives to the end of the function, so the five settings below are gathered into one write.
    const SettingsBatch oneWrite;
    PutSetting(kSection, key + "PX", std::to_string(place.X));
    PutSetting(kSection, key + "PY", std::to_string(place.Y));
    PutSetting(kSection, key + "PW", std::to_string(place.W));
    PutSetting(kSection, key + "PH", std::to_string(place.H));
    PutSetting(kSection, key + "M", window.maximized() ? "1" : "");
}

// ---- Lists

void FillFromUQ(platform::ui::Window& window, const std::string& control, const UQ& list)
{
    std::vector<std::string> items;
    items.reserve(list.rows.size());
    for (const auto& row : list.rows) {
        items.push_back(Clip(row.STR));
    }
    window.setItems(control, items);
}

} // namespace km::services
