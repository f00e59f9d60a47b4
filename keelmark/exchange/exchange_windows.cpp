/*
 * Every window function here goes through one helper that shows a translated message and returns
 * the cancelled result, so the series window sees a window closed without completed work and has
 * no reason to refresh its view.
 */
#include "keelmark/exchange/exchange_windows.h"

#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"
#include "platform/ui/window.h"

namespace km::exchange {
namespace {

namespace sv = km::services;

int NotAvailableYet()
{
    sv::MyMessage(sv::Translate("This command is not available yet."));
    return platform::ui::kCancelled;
}

} // namespace

int WinImportCSVSummary()
{
    return NotAvailableYet();
}
int WinImportCSVCompetitors()
{
    return NotAvailableYet();
}
int WinImportCSVResults()
{
    return NotAvailableYet();
}
int WinImportCSVSailNos()
{
    return NotAvailableYet();
}
int WinImportBLWCompetitors()
{
    return NotAvailableYet();
}
int WinExport()
{
    return NotAvailableYet();
}
int WinMergeUI()
{
    return NotAvailableYet();
}

} // namespace km::exchange
