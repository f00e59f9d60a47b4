#pragma once

// The protocol every window of the program follows. A window procedure opens its window through
// km::services::Window, which runs the set-up step (window key, harvest or translation, busy
// pointer, saved position) when it opens and the close step (position saved, WindowResponse set)
// when it closes:
//
//     km::services::Window w("WinEditString");   // in harvest mode it is already closed here
//     while (const auto ev = w.accept()) {
//         switch (ev.kind) {
//         case EventKind::OpenWindow: ... the init step ...; break;
//         case EventKind::Refresh: ... redisplay ...; break;
//         case EventKind::Accepted: ... handlers; w.close(platform::ui::kCompleted) ...; break;
//         default: break;
//         }
//     }
//     return w.response(); // the procedure hands its response to its caller

#include <cstdint>
#include <optional>
#include <string>

#include "keelmark/services/registry.h"
#include "keelmark/services/uq.h"
#include "platform/ui/window.h"

namespace km::services {

// ---- Protocol state, for the user-interface thread
extern std::string CurrentWindowKey; // the key of the window whose set-up ran last (100)
extern std::int32_t WindowResponse;  // 0 while a window is open; 1 completed, 2 cancelled once closed
extern bool HarvestMode;             // the start-up harvest walk runs: windows record texts and close
extern bool GenerateTips;            // /generate-tips: the harvest also writes documentation pages

// The options the protocol applies, loaded at start-up by the global options ("Options" section).
extern std::int32_t ClearTypeOption; // "ClearType": entry-field font size in points (default 8)
extern std::int32_t CharsetOption;   // "Charset": font character set (Qt's fonts cover every script)

// The position and size of a window in its normal state, as the protocol keeps it.
struct WindowPlace {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    int captured = 0; // set once X, Y, W, H were read from the window in its normal state
    int M = 0;        // maximised, as read from the settings at opening
};

class Window : public platform::ui::Window {
public:
    // Opens the layout of `key` and runs the set-up step; in harvest mode the window records its
    // texts and is closed before this returns (accept() gives no event).
    explicit Window(const std::string& key);
    ~Window() override;

    // The next event, after the protocol's part: F2 (F1 too) goes to Trace, a size change reads the
    // window's position. Every event is still handed to the procedure. The handling of an event is
    // one user action: the settings it changes are written once, when the procedure asks for the
    // next event (or the window closes); and nothing gathered stays unwritten while the user is
    // waited for.
    platform::ui::Event accept();

    const WindowPlace& place() const { return place_; }

protected:
    void closing() override;

private:
    WindowPlace place_;
    bool opened_ = false;
    std::optional<SettingsBatch> action_; // open from an event's return to the next accept()
};

// ---- Window positions, section "Win": key + "PX", "PY", "PW", "PH" and "M"
// Restores the saved position (fitted to the primary screen) and maximised state of the open window;
// raises entry fonts to ClearTypeOption.
void RestoreWindowPosition(platform::ui::Window& window, const std::string& key, WindowPlace& place);
// Reads the window's bounds when it is in its normal state (sets captured); otherwise nothing.
void GetWindowPosition(const platform::ui::Window& window, WindowPlace& place);
// Writes the bounds the window has now (or last had in its normal state) and whether it is maximised;
// nothing when its normal bounds were never read.
void SaveWindowPosition(const platform::ui::Window& window, const std::string& key, WindowPlace place);

// ---- Lists
// Fills a drop-down, combo or single-column list with the STR of each row of a UQ list.
void FillFromUQ(platform::ui::Window& window, const std::string& control, const UQ& list);

} // namespace km::services
