#include "keelmark/wiring/modules.h"

#include "keelmark/editing/reset_editing.h"
#include "keelmark/helper_link/helper_link.h"
#include "keelmark/publishing/reset_publishing.h"
#include "keelmark/scoring/reset_scoring.h"
#include "keelmark/series/reset_series.h"
#include "keelmark/series_file/reset_series_file.h"
#include "keelmark/service_windows/reset_service_windows.h"
#include "keelmark/services/reset_services.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"

namespace km::wiring {

void ResetAll()
{
    // The platform: what the dialogs and the desktop were asked. Where the settings live is the
    // start-up's choice, which a reset keeps (a benchmark's or a tool's own folder stays its own).
    platform::ui::ResetDialogRecords();
    platform::shell::ClearDesktopRequests();

    // Each module owns its reset, lowest layer first.
    km::services::ResetServices();
    km::series::ResetSeries();
    km::scoring::ResetScoring();
    km::series_file::ResetSeriesFile();
    km::services::ResetServiceWindows();
    km::helper_link::ResetHelperLink();
    km::editing::ResetEditing();
    km::publishing::ResetPublishing();
}

} // namespace km::wiring
