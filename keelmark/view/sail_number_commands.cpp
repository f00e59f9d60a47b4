#include "keelmark/view/sail_number_commands.h"

#include "keelmark/editing/sail_number_wizard.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/view/refresh.h"

namespace km::view {

namespace {

// Unless the wizard was cancelled, the grid shows the finishes just entered.
void ShowFinishes(SeriesWindow& sw)
{
    if (km::services::WindowResponse != platform::ui::kCancelled) {
        km::series::SER.serelapsedview = 1;
    }
    RefreshView(sw);
}

} // namespace

int SailNumberWizardCommand(SeriesWindow& sw)
{
    // The wizard asks for its race itself, whatever column is selected.
    GetSelectedRace(sw);
    int stopped = km::editing::SailNoTool(false);
    ShowFinishes(sw);
    while (stopped == 0) {
        stopped = km::editing::SailNoTool(true);
        ShowFinishes(sw);
    }
    return 0;
}

} // namespace km::view
