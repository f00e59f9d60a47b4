/*
 * Asks where a written page goes and how it looks, checks the answers and keeps them; the delivery
 * itself is done elsewhere. WinPublishWiz runs the event loop: opening the window fills the
 * controls from the series record SER, the remembered settings and the run, and Accepted then
 * handles the edits and buttons. Publish checks the chosen destination, and StoreDestination
 * copies the controls back to SER and the run before the window closes with the response that
 * tells the caller how to go on. Closing with either cancel button skips that copy.
 */
#include "keelmark/publishing/destination_window.h"

#include <array>
#include <string>

#include "keelmark/editing/global_options.h"
#include "keelmark/editing/series_properties.h"
#include "keelmark/publishing/delivery.h"
#include "keelmark/publishing/effects_window.h"
#include "keelmark/publishing/page_commands.h"
#include "keelmark/publishing/product_site.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using km::series::SER;
using platform::ui::EventKind;
using sv::Translate;
using Window = km::services::Window;

// The responses beside completed (1) and cancelled (2).
constexpr int kBack = 100;
constexpr int kPublishAgain = 101;
// Longest destination key kept in SER.serpubwhere; a longer key would be cut there and no longer
// match its table entry on the next opening.
constexpr std::size_t kWhereWidth = 20;

// The description is what the user reads, translated on loading; the key is what the series stores
// and the checks compare, so changing a key loses the choice in series already saved.
struct Destination {
    const char* description;
    const char* key;
    const char* tab;
};
// The order matters: a destination's place, counted from 1, is its row in WHEREDESC and also the
// tab number given to NWHERE. "ftp" is at index 2, so it is row 3 and tab 3. A new entry needs its
// tab page at the same place.
constexpr std::array<Destination, 9> kDestinations = {{
    {"My default internet browser", "browser", "WBROWSER"},
    {"A file on my computer/network", "webdoc", "WWEBDOC"},
    {"A website using FTP", "ftp", "WFTP"},
    {"The Keelmark website results folder", "keelmark", "WKEELMARK"},
    {"A new post on your blog", "blog", "WBLOG"},
    {"An Email - send now (must be on-line)", "smtp", "WSMTP"},
    {"An Email - use your email client", "mapi", "WMAPI"},
    {"An installed application", "app", "WAPP"},
    {"My default web page editor", "edit", "WEDIT"},
}};

// Controls shown on two tabs that stand for one value.
struct Twin {
    const char* first;
    const char* second;
};
// LoadWizard fills the EMAIL pair from SER.seremail and any other pair from SER.serftpfile, so a
// further pair needs its own source there.
constexpr std::array<Twin, 2> kTwinTexts = {{{"EMAIL", "EMAIL2"}, {"FTPFILE", "FTPFILE2"}}};

// Holds the caller's run by reference, so changes to it reach the caller directly. Both flags stay
// false until LoadWizard asks the page, once per opening.
struct WizardState {
    PublishRun& run;
    bool hasStyle = false;
    bool hasScript = false;
};

// The chosen destination (from 1), or 0 when none is.
const Destination* Chosen(Window& w)
{
    const int row = w.value("WHEREDESC");
    // Rows count from 1 and the array from 0: row 1 gives index 0, row 9 index 8. Row 0, with
    // nothing selected, gives a null pointer that the caller must test.
    return row >= 1 && row <= static_cast<int>(kDestinations.size()) ? &kDestinations[static_cast<std::size_t>(row - 1)]
                                                                     : nullptr;
}

// Turns to the tab with the same number as the selected row; with no row selected the present tab
// stays.
void ShowDestinationTab(Window& w)
{
    const int row = w.value("WHEREDESC");
    if (row >= 1) {
        w.setValue("NWHERE", row);
    }
}

// Works out again what depends on the global options and on other controls. It is to be called
// after either may have changed, since the upload line and the results address are plain text that
// does not follow by itself.
void RefreshWindow(Window& w, const WizardState& st)
{
    w.setText("FTPSTR", Translate("Will be uploaded to") + " " + sv::Trimmed(sv::Options.FtpServer) + "...");
    w.setText("KEELMARKURL", std::string(kResultsSiteAddress) + sv::Trimmed(w.text("FTPFILE2")));
    for (const char* control : {"STYLEPR", "STYLENAME"}) {
        w.setEnabled(control, st.hasStyle);
    }
    for (const char* control : {"SCRIPTSPR", "DOSCRIPTS", "SCRIPTS", "SELSCRIPTS"}) {
        w.setEnabled(control, st.hasScript);
    }
}

// The saved style when it is listed; else the last listed style named "...default...", else the
// first listed; with no styles listed the name stays as it is.
std::string StartingStyle(const std::string& saved)
{
    if (STYLENAMEQ.records() == 0) {
        return saved;
    }
    if (!sv::IsBlank(saved)) {
        for (const auto& style : STYLENAMEQ.rows) {
            if (sv::SameText(style.STR, saved)) {
                return style.STR;
            }
        }
    }
    // Reached when the saved name is blank or no longer listed. The loop runs to the end without
    // stopping, so with "plain", "default" and "default wide" listed the last one wins; with no
    // match the first style stays.
    std::string chosen = STYLENAMEQ.rows.front().STR;
    for (const auto& style : STYLENAMEQ.rows) {
        if (style.STR.find("default") != std::string::npos) {
            chosen = style.STR;
        }
    }
    return chosen;
}

void LoadWizard(Window& w, WizardState& st)
{
    // Asked first, because the starting style, the script controls and the enabling done by
    // RefreshWindow all depend on these two flags.
    st.hasStyle = PageHasStyleCommand(st.run);
    st.hasScript = PageHasScriptCommand(st.run);
    // The tabs are turned by the destination list alone, so that the visible tab and the chosen
    // row cannot drift apart.
    w.setTabBarHidden("NWHERE", true);
    w.setChecked("REPUB", sv::GetSetting("Remember", "Republish", "0") == "1");

    std::vector<std::string> descriptions;
    for (const auto& d : kDestinations) {
        descriptions.push_back(Translate(d.description));
    }
    w.setItems("WHEREDESC", descriptions);
    LoadStyles();
    LoadScriptNames();
    std::vector<std::string> styles;
    for (const auto& style : STYLENAMEQ.rows) {
        styles.push_back(style.STR);
    }
    w.setItems("STYLENAME", styles);

    w.setText("WEBDOC", st.run.PublishFile);
    // A page without a style starts from "None", which goes through the same search and so gives
    // way to a default style if "None" is not listed. The control is then disabled and its text is
    // not stored.
    w.setText("STYLENAME", StartingStyle(st.hasStyle ? sv::Clip(SER.serstylename.str()) : "None"));
    if (st.hasScript) {
        w.setText("SCRIPTS", sv::Clip(SER.serscriptnames.str()));
        w.setChecked("DOSCRIPTS", SER.serdoscripts != 0);
    }
    for (const auto& twin : kTwinTexts) {
        // Compared as a std::string because two character pointers would compare addresses, not
        // letters.
        const std::string value =
            sv::Clip(twin.first == std::string("EMAIL") ? SER.seremail.str() : SER.serftpfile.str());
        w.setText(twin.first, value);
        w.setText(twin.second, value);
    }
    w.setText("BLOGURL", sv::Clip(SER.serblogurl.str()));
    w.setText("APP", sv::Clip(SER.serapp.str()));
    w.setText("EMAILAUTH", sv::Clip(SER.seremailauth.str()));
    w.setText("SMTPTEXT", sv::Clip(SER.sersmtptext.str()));
    // Sharing is asked for afresh each time.
    w.setChecked("SOCIAL", false);
    w.setChecked("SOCIAL2", false);

    // A blank or unknown stored key leaves row 1, the browser. A stored "smtp" is found at index 5
    // and gives row 6.
    int row = 1;
    for (std::size_t i = 0; i < kDestinations.size(); ++i) {
        if (sv::SameText(kDestinations[i].key, SER.serpubwhere.str())) {
            row = static_cast<int>(i) + 1;
        }
    }
    w.setValue("WHEREDESC", row);
    ShowDestinationTab(w);
    RefreshWindow(w, st);
}

// A file name left without an extension becomes a page: "results" is "results.htm".
void DefaultExtension(Window& w, const std::string& control)
{
    // A blank name stays blank, so that DestinationReady can still ask for one; "results.php" has
    // a dot and is left alone.
    const std::string name = sv::Trimmed(w.text(control));
    if (!name.empty() && name.find('.') == std::string::npos) {
        w.setText(control, name + ".htm");
    }
}

void BrowseApplication(Window& w)
{
    // Put back below whether or not a program was picked: the dialog may leave another folder
    // current, and relative file names are taken from the current one.
    const std::string folder = platform::files::CurrentFolder();
    std::string path = sv::Trimmed(w.text("APP"));
    if (platform::ui::FileDialog(Translate("Select application"), path, Translate("Applications|*.exe"))) {
        w.setText("APP", path);
    }
    platform::files::SetCurrentFolder(folder);
}

void BrowseWebDocument(Window& w)
{
    std::string path = sv::Trimmed(w.text("WEBDOC"));
    if (platform::ui::FileDialog(Translate("Web document"), path,
                                 Translate("Web documents|*.htm;*.html;*.php;*.asp;*.xml|All|*.*"),
                                 platform::ui::kSaveFile)) {
        w.setText("WEBDOC", path);
        // Must follow the setText above, as it reads the name from the control; the picked name
        // then gets the same ending as a typed one.
        DefaultExtension(w, "WEBDOC");
    }
}

// Global options on the tab of the options a destination needs (its tab page's name).
void OpenGlobalOptions(Window& w, const WizardState& st, const char* tab)
{
    // The user may have changed the FTP server there, so the upload line is written again
    // afterwards.
    km::editing::GlobalOptionsOnTab(tab);
    RefreshWindow(w, st);
}

void SelectEffects(Window& w)
{
    // The response is not needed: on Cancel the names come back unchanged. The box is ticked when
    // there are names and cleared when the list comes back blank.
    std::string effects = w.text("SCRIPTS");
    WinSelectScripts(effects);
    w.setText("SCRIPTS", effects);
    w.setChecked("DOSCRIPTS", !sv::IsBlank(effects));
}

// A failed check: its message, the field selected, and the window stays open.
bool Fails(Window& w, const std::string& message, const char* control = nullptr)
{
    sv::MyMessage(Translate(message));
    if (control != nullptr) {
        w.focus(control);
    }
    // True means "it failed", so a check can report and refuse in one statement with "return
    // !Fails(...)".
    return true;
}

// The chosen destination's details are complete; else a message (and false).
bool DestinationReady(Window& w, const std::string& key)
{
    // Destinations without a rule here, such as "browser" and "edit", pass straight to the final
    // true.
    auto blank = [&w](const char* control) { return sv::IsBlank(w.text(control)); };
    if (key == "mapi" && blank("EMAIL")) {
        return !Fails(w, "Please enter an email address!", "EMAIL");
    }
    if (key == "webdoc") {
        if (blank("WEBDOC")) {
            return !Fails(w, "Please enter a filename!", "WEBDOC");
        }
        std::string name = sv::Trimmed(w.text("WEBDOC"));
        // The blank test above ensures there is a first character to look at. A name not starting
        // with "/" is placed in the series folder: "results.htm" with the series in "/home/club"
        // becomes "/home/club/results.htm". Without a series folder FullPathName gets the name as
        // typed.
        if (name.front() != '/' && !km::series::CurrentSeriesFolder.empty()) {
            name = km::series::CurrentSeriesFolder + "/" + name;
        }
        name = sv::FullPathName(name);
        // Written back before the checks below, so that the user sees the path they speak of, and
        // StoreDestination later takes this full path from the control.
        w.setText("WEBDOC", name);
        if (sv::IsInProgramFolder(name)) {
            sv::MyMessage(Translate("Please do not publish to the Keelmark installation folder!") + "\r\n\r\n" + name);
            return false;
        }
        if (const std::string folder = sv::FolderOf(name); !folder.empty() && !sv::FolderExists(folder)) {
            sv::MyMessage(Translate("The folder you have specified does not exist!") + "\r\n\r\n" + folder);
            return false;
        }
        // This check shows its own message, so Fails is not used and only the focus is set here.
        if (RefusedAsSeriesFile(name)) {
            w.focus("WEBDOC");
            return false;
        }
    }
    if (key == "app" && blank("APP")) {
        return !Fails(w, "Please enter an application!", "APP");
    }
    if (key == "blog" && blank("BLOGURL")) {
        return !Fails(w, "Please enter a blog new post URL!", "BLOGURL");
    }
    if (key == "ftp") {
        if (sv::IsBlank(sv::Options.FtpServer)) {
            return !Fails(w, "Your FTP server is not setup; use the FTP tab on the Setup+GlobalOptions window.");
        }
        // The base URL is asked for only when sharing is ticked; a plain upload does without it.
        if (w.checked("SOCIAL") && sv::IsBlank(sv::Options.FtpBase)) {
            return !Fails(w, "Your FTP base URL is not setup; use the FTP tab on the Setup+GlobalOptions window.");
        }
        if (blank("FTPFILE")) {
            return !Fails(w, "Please enter a FTP file name!", "FTPFILE");
        }
    }
    if (key == "keelmark" && blank("FTPFILE2")) {
        return !Fails(w, "Please enter a file name!", "FTPFILE2");
    }
    if (key == "smtp") {
        if (sv::IsBlank(sv::Options.SmtpServer)) {
            return !Fails(w, "Your SMTP server is not setup; use the SMTP tab on the Setup+GlobalOptions window.");
        }
        if (sv::IsBlank(sv::Options.SmtpFrom)) {
            return !Fails(w,
                          "Your SMTP from address is not setup; use the SMTP tab on the Setup+GlobalOptions window.");
        }
        if (blank("EMAIL2")) {
            return !Fails(w, "Please enter an email address!", "EMAIL2");
        }
    }
    return true;
}

// Reads the controls, so it must run while the window is still open. For the twins it reads the
// control on the tab in use.
void StoreDestination(Window& w, const WizardState& st, const Destination& d)
{
    // Without a style or scripts in the page the controls hold mere fallbacks, and storing them
    // would overwrite the choice the series keeps for other pages.
    if (st.hasStyle) {
        SER.serstylename = w.text("STYLENAME");
    }
    if (st.hasScript) {
        SER.serscriptnames = w.text("SCRIPTS");
        SER.serdoscripts = w.checked("DOSCRIPTS") ? 1 : 0;
    }
    // The sharing box of the tab in use.
    SER.sersocial = w.checked(std::string(d.key) == "keelmark" ? "SOCIAL2" : "SOCIAL") ? 1 : 0;
    SER.serpubwhere = std::string(d.key).substr(0, kWhereWidth);
    SER.seremail = w.text(std::string(d.key) == "smtp" ? "EMAIL2" : "EMAIL");
    SER.serblogurl = w.text("BLOGURL");
    SER.serapp = w.text("APP");
    SER.serftpfile = w.text(std::string(d.key) == "keelmark" ? "FTPFILE2" : "FTPFILE");
    SER.sersmtptext = seriesrecords::MultiLineTextAsRead(w.text("SMTPTEXT")); // as the saved file gives it back
    SER.seremailauth = w.text("EMAILAUTH");
    km::series::SeriesChanged = true;
    // Taken from WEBDOC whatever the destination, so the run gets its file name for an upload or
    // an e-mail too.
    st.run.PublishFile = sv::Trimmed(w.text("WEBDOC"));
    sv::PutSetting("Remember", "Republish", w.checked("REPUB") ? "1" : "0");
}

void Publish(Window& w, const WizardState& st)
{
    const Destination* d = Chosen(w);
    if (d == nullptr) {
        platform::ui::Beep();
        return;
    }
    // A preview needs neither the event details nor a complete destination, so both checks are
    // skipped; the choices are still stored.
    if (!st.run.preview) {
        if (sv::IsBlank(SER.serevent.str()) || sv::IsBlank(SER.servenue.str())) {
            sv::MyMessage(Translate("The series event name and/or venue has not been speficied.  The event name and "
                                    "venue is used when publishing.  Click OK to do it now."));
            km::editing::SeriesOptions();
            // The page was written before the event was named: it is filled in with what was given.
            RefillTemplateVariables(st.run);
        }
        if (!DestinationReady(w, d->key)) {
            return;
        }
    }
    StoreDestination(w, st, *d);
    w.close(w.checked("REPUB") ? kPublishAgain : platform::ui::kCompleted);
}

// Keeps the twin of an edited control in step.
void CopyToTwin(Window& w, const std::string& control)
{
    // Copies from the edited control to the other one; a control outside the pairs changes
    // nothing.
    for (const auto& twin : kTwinTexts) {
        if (control == twin.first) {
            w.setText(twin.second, w.text(twin.first));
        } else if (control == twin.second) {
            w.setText(twin.first, w.text(twin.second));
        }
    }
}

void Accepted(Window& w, WizardState& st, const std::string& c)
{
    CopyToTwin(w, c);
    if (c == "WHEREDESC") {
        ShowDestinationTab(w);
    } else if (c == "FTPFILE" || c == "FTPFILE2" || c == "WEBDOC") {
        // The order counts. Typing "results" in FTPFILE first copies "results" to its twin; the
        // ending then changes FTPFILE alone, so the twin is copied again. RefreshWindow comes last
        // because it builds the results address from FTPFILE2.
        DefaultExtension(w, c);
        CopyToTwin(w, c);
        RefreshWindow(w, st);
    } else if (c == "BUTTON5") {
        BrowseApplication(w);
    } else if (c == "BUTTON11") {
        sv::MyMessage(Translate("Cannot locate Microsoft Word"));
    } else if (c == "BUTTON12") {
        sv::MyMessage(Translate("Cannot locate Microsoft Excel"));
    } else if (c == "BROWSE") {
        BrowseWebDocument(w);
    } else if (c == "BUTTON8") {
        OpenGlobalOptions(w, st, "FTPTAB");
    } else if (c == "BUTTON9") {
        OpenGlobalOptions(w, st, "SMTPTAB");
    } else if (c == "SELSCRIPTS") {
        SelectEffects(w);
    } else if (c == "KEELMARKURL") {
        OpenInBrowser(w.text("KEELMARKURL"));
    } else if (c == "RFOLDER") {
        OpenInBrowser(std::string(kResultsSiteAddress));
    } else if (c == "EFFECTHELP") {
        OpenInBrowser(std::string(kEffectsHelpPage));
    } else if (c == "STYLEHELP") {
        OpenInBrowser(std::string(kStylesHelpPage));
    } else if (c == "CANCEL") {
        // Despite its name this button goes back to the template; CANCEL2 below is the one that
        // gives up publishing.
        w.close(kBack);
    } else if (c == "CANCEL2") {
        w.close(platform::ui::kCancelled);
    } else if (c == "BUTTON10") {
        // Set before the call, because Publish reads it to decide whether to check.
        st.run.preview = true;
        Publish(w, st);
    } else if (c == "PUBLISH") {
        Publish(w, st);
    }
}

} // namespace

int WinPublishWiz(PublishRun& run)
{
    WizardState st{run};
    Window w("WinPublishWiz");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadWizard(w, st);
            break;
        case EventKind::Refresh:
            RefreshWindow(w, st);
            break;
        case EventKind::Accepted:
            Accepted(w, st, ev.control);
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::publishing
