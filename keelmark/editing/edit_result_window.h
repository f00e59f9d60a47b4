#pragma once

// The Edit result window's own data and the routines that fill it and keep its controls in step
// with the result type. Shared by edit_result.cpp (the window's loop, OK and Cancel) and
// edit_result_controls.cpp (filling, enabling, defaults and focus).

#include <cstdint>

#include "keelmark/series/data_operations.h"
#include "platform/ui/window.h"

namespace km::editing::result_window {

// The tabs of the sheet.
inline constexpr int kResultTab = 1;
inline constexpr int kRatingTab = 2;
inline constexpr int kAuditTab = 3;

struct ResultWindow {
    std::int32_t comHandle = 0;
    std::int32_t raceHandle = 0;
    int tab = kResultTab;   // the remembered tab, shown at opening
    bool loaded = false;    // the result entry was found and its fields are shown
    bool notSailed = false; // the competitor had no result in any race when the window opened
    km::series::ResultDefaults defaults;
};

// The result type the option shows (RESQ:RESTYPE; 0 when no choice is set), and showing one.
std::int32_t ShownResultType(const platform::ui::Window& w);
void ShowResultType(platform::ui::Window& w, std::int32_t type);

// Fills the window from the competitor, the race and the result entry. False, after the message,
// when there is no result entry: the window is then to close without storing.
bool LoadResult(platform::ui::Window& w, ResultWindow& d);
// The defaults for the chosen type (or the default type when none is chosen) go into the fields
// that are still empty.
void PrefillResult(platform::ui::Window& w, ResultWindow& d);
// Enables the recorded fields that the result type uses; recomputes a start-and-finish elapsed time.
void UpdateResultControls(platform::ui::Window& w);
// Puts the cursor on the field the result type needs filled.
void FocusResultField(platform::ui::Window& w);

// Copies the stored fields of the window into the result record (the type, the recorded place, the
// laps, the times, the code, the points and the race rating).
void StoreResultFields(const platform::ui::Window& w, km::series::ResRecord& result);

} // namespace km::editing::result_window
