// The User interface window (WinUI).
#include "keelmark/editing/user_interface.h"

#include <array>
#include <cstdint>

#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"

namespace km::editing {
namespace {

namespace se = km::series;
using platform::ui::EventKind;

// The fourteen switches in the order uiProp numbers them, each with its check box.
struct Switch {
    std::int32_t se::UiRecord::*field;
    const char* control;
};
constexpr std::array<Switch, 14> kSwitches{{
    {&se::UiRecord::MULTIPLESS, "MULTIPLESS"},
    {&se::UiRecord::SPLITSTARTS, "SPLITSTARTS"},
    {&se::UiRecord::QUALPROFILE, "QUALPROFILE"},
    {&se::UiRecord::RACEWEIGHTS, "RACEWEIGHTS"},
    {&se::UiRecord::MEDALRACE, "MEDALRACE"},
    {&se::UiRecord::APPLE, "APPLE"},
    {&se::UiRecord::NONSTDRACETIES, "NONSTDRACETIES"},
    {&se::UiRecord::NONSTDSERIESTIES, "NONSTDSERIESTIES"},
    {&se::UiRecord::NONSTDSERIESSUM, "NONSTDSERIESSUM"},
    {&se::UiRecord::WINDRATINGS, "WINDRATS"},
    {&se::UiRecord::HIGHPOINT, "HIGHPOINT"},
    {&se::UiRecord::COMPFIELDS, "COMPFIELDS"},
    {&se::UiRecord::COMPALIAS, "COMPALIAS"},
    {&se::UiRecord::NATPUB, "NATPUB"},
}};

void LoadSwitches(platform::ui::Window& w, long entry)
{
    se::UIQ.get(entry);
    for (const Switch& s : kSwitches) {
        w.setChecked(s.control, se::UIQ.rec.*(s.field) != 0);
    }
}

// The switches go back into the entry; LITE marks a series that uses none of them.
void StoreSwitches(const platform::ui::Window& w, long entry)
{
    if (!se::UIQ.get(entry)) {
        return;
    }
    bool anyOn = false;
    for (const Switch& s : kSwitches) {
        se::UIQ.rec.*(s.field) = w.checked(s.control) ? 1 : 0;
        anyOn = anyOn || w.checked(s.control);
    }
    se::UIQ.rec.LITE = anyOn ? 0 : 1;
    se::UIQ.put();
    // The switches decide which columns are in use and which are set aside.
    se::MergeColumns();
}

} // namespace

void UserInterfaceOptions(long entry)
{
    km::services::Window w("WinUI");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadSwitches(w, entry);
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                StoreSwitches(w, entry);
                se::SeriesChanged = true;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
