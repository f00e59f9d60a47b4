/*
 * Runs a three-page wizard that collects the sender's details and, on Finish, adds the results
 * lines to the publishing run. The current page is held only in the VIEW control, which the event
 * loop reads back to decide what NEXT and CANCEL mean. Details are loaded from settings when the
 * window opens and stored on Finish.
 */
#include "keelmark/publishing/results_site_wizard.h"

#include <string>

#include "keelmark/exchange/web_addresses.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_site_lines.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/html.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

namespace sv = km::services;

constexpr int kPages = 3;

void ShowPage(sv::Window& w, int page)
{
    // VIEW and both captions change together, since the same two buttons serve as Cancel or Back
    // and Next or Finish.
    w.setValue("VIEW", page);
    w.setText("CANCEL", page == 1 ? "&Cancel" : "&Back");
    w.setText("NEXT", page == kPages ? "&Finish" : "&Next");
}

void LoadResultsSiteWizard(sv::Window& w)
{
    w.setTabBarHidden("VIEW", true);
    w.setCaption(sv::Translate("Send results to") + " " + ResultsSiteHost());
    w.setText("YOURNAME", sv::GetSetting("Remember", "VedoVivarName", sv::UserName()));
    w.setText("YOUREMAIL", sv::GetSetting("Remember", "VedoVivarEmail", sv::Options.SmtpFrom));
    w.setText("ORGANISATION", sv::GetSetting("Remember", "VedoVivarOrganisation", ""));
    ShowPage(w, 1);
}

void StoreResultsSiteWizard(const sv::Window& w)
{
    sv::PutSetting("Remember", "VedoVivarName", w.text("YOURNAME"));
    sv::PutSetting("Remember", "VedoVivarEmail", w.text("YOUREMAIL"));
    sv::PutSetting("Remember", "VedoVivarOrganisation", w.text("ORGANISATION"));
}

// The lines go to the page inside the template's form, where a name holding "<" or "&" must still
// read as typed: the page gets them escaped, the form sends them back as they were.
void AddResultsLines(PublishRun& run)
{
    // Only TEXTQ is emptied, so it holds just this submission; the page's existing lines stay and
    // the escaped ones follow them.
    run.TEXTQ.clear();
    for (const std::string& line : BuildResultsCsv()) {
        run.TEXTQ.add(line);
        AddHtmlLine(run, sv::HtmlEscape(line));
    }
}

} // namespace

std::string ResultsSiteFormAddress()
{
    return km::exchange::AddressWithScheme(
        sv::GetSetting("Options", "VedoVivarFormAddress", "https://www.vedovivar.com/keelmark/results.asp"));
}

std::string ResultsSiteHost()
{
    std::string address = ResultsSiteFormAddress();
    if (const std::size_t scheme = address.find("://"); scheme != std::string::npos) {
        address.erase(0, scheme + 3);
    }
    return address.substr(0, address.find('/'));
}

std::int32_t WinSaveVedovivarToHTML(PublishRun& run)
{
    sv::Window w("WinSaveVedovivarToHTML");
    while (const auto ev = w.accept()) {
        if (ev.kind == platform::ui::EventKind::OpenWindow) {
            LoadResultsSiteWizard(w);
        } else if (ev.kind == platform::ui::EventKind::Accepted) {
            const int page = w.value("VIEW");
            if (ev.control == "NEXT" && page < kPages) {
                ShowPage(w, page + 1);
            } else if (ev.control == "NEXT") {
                // Reached only from the last page, so cancelling leaves the run and the remembered
                // details unchanged.
                AddResultsLines(run);
                StoreResultsSiteWizard(w);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL" && page > 1) {
                // Going back only switches the page; nothing is reloaded, so typed text is not
                // overwritten by the settings.
                ShowPage(w, page - 1);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
        }
    }
    return w.response();
}

} // namespace km::publishing
