/*
 * Gathers a report, a results choice and photo paths over the pages of one window and turns them
 * into a mail. The controls are the store of what the user enters: preview, mail and closing each
 * read them afresh. Finish and Preview both build the page through ArticleOf and WriteNewsArticle,
 * and Included words the subject and the body alike. The sender's name and the two choices last
 * between runs as settings, read when the window opens and written back when it is closed through
 * Cancel.
 */
#include "keelmark/publishing/news_wizard.h"

#include <array>
#include <string>
#include <vector>

#include "keelmark/editing/global_options.h"
#include "keelmark/publishing/delivery.h"
#include "keelmark/publishing/news_article.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/mail.h"
#include "keelmark/services/mail_client.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"
#include "platform/pictures/pictures.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
namespace pic = platform::pictures;
using sv::Translate;

constexpr const char* kSection = "YY";
constexpr const char* kNewsDesk = "news@yachtsandyachting.com";
constexpr const char* kNewsEditor = "Mark";
constexpr const char* kMagazineSite = "https://www.yachtsandyachting.com";
constexpr int kPages = 4;
constexpr std::size_t kSubjectWidth = 255;
constexpr std::size_t kBodyWidth = 2048;
// The order matters: OnAccepted turns BUTTON4 to BUTTON6 into an index here.
const std::array<const char*, 3> kPhotos{"PHOTO1", "PHOTO2", "PHOTO3"};

// Also puts the captions back after a send: going Previous from the last page replaces "Repeat" or
// "Try Again" and "Close".
void ShowPage(sv::Window& w, int page)
{
    w.setValue("WIZ", page);
    w.setEnabled("PREVIOUS", page > 1);
    w.setText("NEXT", page == kPages ? "Fi&nish" : "&Next");
    w.setText("CANCEL", "&Cancel");
}

void LoadNewsWizard(sv::Window& w)
{
    w.setTabBarHidden("WIZ", true);
    w.setText("NAME", sv::GetSetting(kSection, "Name", sv::UserName()));
    w.setChecked("INCPRI", sv::GetSetting(kSection, "Results", "1") == "1");
    // Choice 2 is direct SMTP and is kept as "1"; without a stored setting the user's mail program
    // is chosen.
    w.setValue("EMAIL", sv::GetSetting(kSection, "Email", "0") == "1" ? 2 : 1);
    w.setText("EVENT", sv::Clip(se::SER.serevent));
    w.setText("VENUE", sv::Clip(se::SER.servenue));
    w.setText("DAT", pic::FormatDate(pic::Today(), "@D4"));
    ShowPage(w, 1);
}

void StoreNewsWizard(const sv::Window& w)
{
    sv::PutSetting(kSection, "Name", w.text("NAME"));
    sv::PutSetting(kSection, "Results", w.checked("INCPRI") ? "1" : "0");
    sv::PutSetting(kSection, "Email", w.value("EMAIL") == 2 ? "1" : "0");
}

// The values fill NewsArticle by position, so they must follow the order of its fields; two texts
// swapped would still compile.
NewsArticle ArticleOf(const sv::Window& w)
{
    return {w.checked("INCPRI"), w.text("REPORTS"), w.text("DAT"), w.text("NAME"), w.text("EVENT"), w.text("VENUE")};
}

// What the mail holds, as its subject and body name it: "news, results, photos".
std::string Included(const sv::Window& w)
{
    std::vector<std::string> parts;
    if (!sv::IsBlank(w.text("REPORTS"))) {
        parts.emplace_back("news");
    }
    if (w.checked("INCPRI")) {
        parts.emplace_back("results");
    }
    // One photo is enough for the word, so the loop stops at the first and "photos" appears once
    // however many are chosen.
    for (const char* photo : kPhotos) {
        if (!sv::IsBlank(w.text(photo))) {
            parts.emplace_back("photos");
            break;
        }
    }
    // The comma goes before every part but the first: a report and a photo without results give
    // "news, photos", and nothing chosen gives an empty text.
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

std::string MailBody(const sv::Window& w)
{
    std::string body = "Hi " + std::string(kNewsEditor) + ",\r\n\r\nPlease find included " + Included(w) + " for " +
                       w.text("EVENT") + " held at " + w.text("VENUE") + " on " + w.text("DAT") +
                       ".\r\n\r\nRegards,\r\n" + w.text("NAME") + "\r\n";
    if (!sv::IsBlank(w.text("REPORTS"))) {
        body += "\r\n------------------\r\n" + w.text("REPORTS");
    }
    // The report stands last, so when the body passes 2048 bytes the end of the report is what is
    // cut first.
    return body.substr(0, kBodyWidth);
}

void BrowsePhoto(sv::Window& w, const char* photo)
{
    std::string path = w.text(photo);
    // A blank photo starts in the folder of the first photo already chosen. With PHOTO1 at
    // "C:/pics/a.jpg" and PHOTO2 blank, the dialog for PHOTO2 gets "C:/pics/"; the path is then no
    // longer blank, so later photos do not change it.
    for (const char* other : kPhotos) {
        if (sv::IsBlank(path) && !sv::IsBlank(w.text(other))) {
            path = sv::FolderOf(w.text(other)) + "/";
        }
    }
    if (platform::ui::FileDialog(Translate("Photo"), path, "Photo|*.jpg;*.png|All|*.*")) {
        w.setText(photo, sv::FullPathName(path));
    }
}

void Preview(const sv::Window& w)
{
    const std::string page = WriteNewsArticle(ArticleOf(w));
    if (page.empty()) {
        sv::MyMessage(Translate("Problem creating news - cannot preview - please try again."));
        return;
    }
    OpenInBrowser(page);
}

// Finish: true when the mail went out (or to the mail program).
bool Send(sv::Window& w)
{
    // The page is written even when the results are not to be attached, and a failure to write it
    // stops the sending.
    const std::string page = WriteNewsArticle(ArticleOf(w));
    if (page.empty()) {
        sv::MyMessage(Translate("Problem creating news - it has not been sent - please try again."));
        return false;
    }
    sv::MailRecipientList to{{kNewsDesk, 1}};
    sv::MailAttachmentList attachments;
    if (w.checked("INCPRI")) {
        attachments.push_back(page);
    }
    for (const char* photo : kPhotos) {
        if (!sv::IsBlank(w.text(photo))) {
            attachments.push_back(sv::Clip(w.text(photo)));
        }
    }
    // For an event "Spring Cup" with report and results the subject is "Spring Cup news, results",
    // cut at 255 bytes.
    const std::string subject = (w.text("EVENT") + " " + Included(w)).substr(0, kSubjectWidth);
    // This way shows no message of its own; the caller shows the outcome through the caption of
    // the Next button.
    if (w.value("EMAIL") == 2) {
        return sv::SendSmtpMail(to, attachments, subject, MailBody(w)) == 0;
    }
    sv::SmapiLogon("", "");
    sv::SmapiSend(to, attachments, subject, MailBody(w));
    // The error is read before logging off, and decides both the message and the result.
    const std::string error = sv::SmapiLastError();
    sv::MyMessage(error.empty() ? Translate("Email passed to your email client OK") : error);
    sv::SmapiLogoff();
    return error.empty();
}

// Also serves as Close after a send, so the settings are stored and the report is copied in that
// case too.
void Cancel(sv::Window& w)
{
    StoreNewsWizard(w);
    const std::string report = w.text("REPORTS");
    if (!sv::IsBlank(report)) {
        platform::ui::SetClipboardText(report);
        sv::OnceMessage(Translate("Your report has been saved in the Windows clipboard so that it can be pasted into "
                                  "other applications."),
                        Translate("Please note..."), "YY");
    }
    w.close(platform::ui::kCompleted);
}

void OnAccepted(sv::Window& w, const std::string& control)
{
    const int page = w.value("WIZ");
    // Below the last page Next only moves on; on page 4 the same button sends. The page stays at 4
    // afterwards, so "Repeat" and "Try Again" come back here and send again.
    if (control == "NEXT" && page < kPages) {
        ShowPage(w, page + 1);
    } else if (control == "NEXT") {
        if (Send(w)) {
            w.setText("CANCEL", "&Close");
            w.setText("NEXT", "Repe&at");
        } else {
            w.setText("NEXT", "Try A&gain");
        }
    } else if (control == "PREVIOUS" && page > 1) {
        ShowPage(w, page - 1);
    } else if (control == "CANCEL") {
        Cancel(w);
    } else if (control == "BUTTON4" || control == "BUTTON5" || control == "BUTTON6") {
        // The last digit gives the index: BUTTON4 is photo 0 and BUTTON6 is photo 2.
        BrowsePhoto(w, kPhotos[static_cast<std::size_t>(control.back() - '4')]);
    } else if (control == "BUTTON7") {
        Preview(w);
    } else if (control == "BUTTON8") {
        km::editing::GlobalOptionsOnTab("SMTPTAB");
    } else if (control == "YAY") {
        OpenInBrowser(kMagazineSite);
    }
}

} // namespace

int WinPubToYandY()
{
    sv::Window w("WinPubToYandY");
    while (const auto ev = w.accept()) {
        if (ev.kind == platform::ui::EventKind::OpenWindow) {
            LoadNewsWizard(w);
        } else if (ev.kind == platform::ui::EventKind::Accepted) {
            OnAccepted(w, ev.control);
        }
    }
    return w.response();
}

} // namespace km::publishing
