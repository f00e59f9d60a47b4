#include "keelmark/exchange/exchange_windows.h"

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"
#include "platform/ui/window.h"

namespace km::exchange {
namespace {

namespace sv = km::services;

void NotAvailableYet()
{
    sv::MyMessage(sv::Translate("This command is not available yet."));
    sv::WindowResponse = platform::ui::kCancelled;
}

}  // namespace

void WinImportCSVSummary() { NotAvailableYet(); }
void WinImportCSVCompetitors() { NotAvailableYet(); }
void WinImportCSVResults() { NotAvailableYet(); }
void WinImportCSVSailNos() { NotAvailableYet(); }
void WinImportBLWCompetitors() { NotAvailableYet(); }
void WinExport() { NotAvailableYet(); }
void WinMergeUI() { NotAvailableYet(); }
void WinSaveResultsToXML() { NotAvailableYet(); }
void WinPubToRYA() { NotAvailableYet(); }
void WinPubToSR() { NotAvailableYet(); }
void WinPubToYandY() { NotAvailableYet(); }

}  // namespace km::exchange
