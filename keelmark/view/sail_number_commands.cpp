#include "keelmark/view/sail_number_commands.h"

#include "keelmark/editing/sail_number_wizard.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/view/refresh.h"

namespace km::view {

namespace {

// Unless the wizard was cancelled, the grid shows the finishes just entered.
void ShowFinishes(SeriesWindow& sw, int response)
{
    if (response != platform::ui::kCancelled) {
        km::series::SER.serelapsedview = 1;
    }
    RefreshView(sw);
}

} // namespace

int SailNumberWizardCommand(SeriesWindow& sw)
{
    // The wizard asks for its race itself, whatever column is selected.
    GetSelectedRace(sw);
    int response = platform::ui::kCancelled;
    int stopped = km::editing::SailNoTool(false, &response);
    ShowFinishes(sw, response);
    while (stopped == 0) {
        stopped = km::editing::SailNoTool(true, &response);
        ShowFinishes(sw, response);
    }
    return 0;
}

} // namespace km::view
