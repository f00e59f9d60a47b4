#pragma once

// The Series properties window (WinSeriesOptions): the series options that describe the event, its
// venue, the publishing links for sailor identities and flags, the series notes and the event ID.

namespace platform::ui {
class Window;
}

namespace km::editing {

// Shows the window; returns 1 after OK and 2 otherwise.
int SeriesOptions();
// The fifteen options into the window's fields and back again.
void LoadSeriesOptions(platform::ui::Window& w);
void StoreSeriesOptions(const platform::ui::Window& w);

} // namespace km::editing
