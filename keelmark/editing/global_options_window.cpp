// The "Global options" window (WinOptions): ten tabs over the options of global_options.h.
#include "keelmark/editing/global_options.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "keelmark/service_windows/edit_code_format.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/mail.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/colour.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace km::editing {

namespace {

using km::services::Translate;
using platform::ui::Window;

// The character sets offered, in radio order (Windows character-set numbers).
constexpr std::array<std::int32_t, 16> kCharsets{0,   162, 77,  163, 128, 129, 177, 130,
                                                 178, 134, 186, 136, 222, 161, 238, 204};

// The control name is also the stem of two button names: Accepted adds "BUTTON" for browsing and
// "VIEW" for viewing, so "MYSTYLES" answers to "MYSTYLESBUTTON" and "MYSTYLESVIEW". The title is
// kept untranslated here and goes through Translate when the dialog opens.
struct FolderChoice {
    const char* control;
    const char* title;
};
constexpr std::array<FolderChoice, 4> kFolders{{{"MYRATINGS", "Select ratings path"},
                                                {"MYTEMPLATES", "Select templates path"},
                                                {"MYSTYLES", "Select styles path"},
                                                {"MYSCRIPTS", "Select scripts path"}}};

// Ties one colour option to the two controls that show it. The member pointer lets the same code
// read and change any of the three colours, in the stored form that ToRgb and FromRgb convert.
struct Swatch {
    const char* control;
    const char* button;
    const char* title;
    std::int32_t GlobalOptionValues::*colour;
};
constexpr std::array<Swatch, 3> kSwatches{
    {{"SORT1", "SORT1BUTTON", "First sort column", &GlobalOptionValues::ColSort1},
     {"SORT2", "SORT2BUTTON", "Second sort column", &GlobalOptionValues::ColSort2},
     {"ROW", "ROWBUTTON", "Selected row", &GlobalOptionValues::ColRow}}};

// The window's own data: the fields it edits.
struct OptionsWindow {
    // The working copy. Colour and code-list edits change it at once, the other controls only when
    // OK calls StoreWindow; nothing leaves it before SaveGlobalOptions, so Cancel just drops it.
    GlobalOptionFields f;
    // Set by ShowSwatches, so that Refresh and TabChanged events paint the colours only if that
    // has not been done yet.
    bool swatchesShown = false;
};

void ShowSwatch(Window& w, const OptionsWindow& d, std::size_t i)
{
    const Swatch& s = kSwatches[i];
    const int rgb = platform::ui::ToRgb(d.f.values.*s.colour);
    w.setImageColour(s.control, rgb);
    w.setImageColour(s.button, rgb);
}

void ShowSwatches(Window& w, OptionsWindow& d)
{
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        ShowSwatch(w, d, i);
    }
    d.swatchesShown = true;
}

// Rebuilds the whole list from the fields, so it must follow every change to the codes. Rows count
// from 1 and 0 selects none; the clamp keeps the selection within the new list, and an empty list
// always gives 0.
void ShowCodeList(Window& w, const OptionsWindow& d, int select)
{
    std::vector<platform::ui::ListRow> rows;
    for (const CodeFormatRecord& r : d.f.codes) {
        rows.push_back(platform::ui::ListRow{{r.CODE.str(), r.FORMAT.str()}});
    }
    w.setListRows("CQ", rows);
    w.select("CQ", std::clamp(select, 0, static_cast<int>(rows.size())));
}

// Fields to controls.
void LoadWindow(Window& w, OptionsWindow& d)
{
    const GlobalOptionValues& v = d.f.values;
    // Number and Colour options fall through to the default: the three numbers have their own
    // lines below, and ShowSwatches paints the colours.
    for (const OptionDef& o : OptionTable()) {
        switch (o.kind) {
        case OptionKind::Flag:
            w.setChecked(o.control, v.*o.number != 0);
            break;
        case OptionKind::Text:
            // The picture is built from the option's width, so a text of width 10 gets "s10".
            w.setPicture(o.control, "s" + std::to_string(o.width));
            w.setText(o.control, v.*o.text);
            break;
        default:
            break;
        }
    }
    // Stored values 0 to 3 become choices 1 to 4, so 2 shows as choice 3. Any other value shows no
    // choice, and StoreWindow then leaves it as it was.
    w.setValue("STARTUP", v.Startup >= 0 && v.Startup <= 3 ? v.Startup + 1 : 0);
    const auto charset = std::find(kCharsets.begin(), kCharsets.end(), v.Charset);
    // The choice is the position in kCharsets plus one: 0 gives 1, 162 gives 2 and 204 gives 16. A
    // number not in the table gives 0, no choice, so the order of the table must match the radio
    // buttons.
    w.setValue("CHARSET", charset == kCharsets.end() ? 0 : static_cast<int>(charset - kCharsets.begin()) + 1);
    w.setRange("CLEARTYPE", 8, 14);
    w.setValue("CLEARTYPE", v.ClearType);
    w.setPicture("DEFAULTFORMAT", "s20");
    w.setText("DEFAULTFORMAT", d.f.defaultFormat);
    w.setChecked("SMTPAUTH", d.f.smtpNoAuthentication);
    w.setListFormat("CQ", "60L(2)|M~Code~@s20@80L(2)|M~Format~@s20@");
    ShowCodeList(w, d, d.f.codes.empty() ? 0 : 1);
}

// Controls to fields.
void StoreWindow(Window& w, OptionsWindow& d)
{
    // Colours and code formats are not read here, because ChooseColour, NewCode, EditCode and
    // DeleteCode have already changed them in the fields.
    GlobalOptionValues& v = d.f.values;
    for (const OptionDef& o : OptionTable()) {
        switch (o.kind) {
        case OptionKind::Flag:
            v.*o.number = w.checked(o.control) ? 1 : 0;
            break;
        case OptionKind::Text:
            v.*o.text = km::services::Clip(w.text(o.control));
            break;
        default:
            break;
        }
    }
    // The reverse of LoadWindow: choice 3 is stored as 2. With no choice made, the loaded value
    // stays, so an unknown number survives an OK.
    if (const int startup = w.value("STARTUP"); startup >= 1 && startup <= 4) {
        v.Startup = startup - 1;
    }
    // The range test also guards the table index; choice 16 reads element 15, which is 204.
    if (const int charset = w.value("CHARSET"); charset >= 1 && charset <= static_cast<int>(kCharsets.size())) {
        v.Charset = kCharsets[static_cast<std::size_t>(charset - 1)];
    }
    v.ClearType = w.value("CLEARTYPE");
    d.f.defaultFormat = km::services::Clip(w.text("DEFAULTFORMAT"));
    d.f.smtpNoAuthentication = w.checked("SMTPAUTH");
}

// Without authentication there is no account name or password to give.
void RefreshWindow(Window& w)
{
    // Runs at opening, on each Refresh or TabChanged event and when the box is clicked, so it must
    // give the same result however often it is called.
    const bool none = w.checked("SMTPAUTH");
    // The texts are wiped, not just disabled, so OK stores them empty. Clearing the box again
    // enables the controls but does not bring the old texts back.
    if (none) {
        w.setText("SMTPUSER", "");
        w.setText("SMTPPASS", "");
    }
    for (const char* control : {"SMTPUSER", "SMTPPASS", "SMTPUSERPROMPT", "SMTPPASSPROMPT"}) {
        w.setEnabled(control, !none);
    }
}

// The control's present text is handed to the dialog as the starting path, and the chosen path
// comes back in the same string. When the dialog is cancelled the control keeps its text.
void BrowseFile(Window& w, const char* control, const std::string& title, const std::string& filter,
                const std::string& defaultExtension)
{
    std::string path = km::services::Clip(w.text(control));
    if (!platform::ui::FileDialog(Translate(title), path, filter)) {
        return;
    }
    // Only the part after the last slash is searched for a dot, so a dot in a folder name does not
    // count: "lang.v2/dutch" becomes "lang.v2/dutch.txt", while "dutch.lng" stays as it is. An
    // empty default extension turns this off, as for the background picture.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!defaultExtension.empty() && name.find('.') == std::string::npos) {
        path += defaultExtension;
    }
    w.setText(control, path);
}

void BrowseFolder(Window& w, const FolderChoice& choice)
{
    std::error_code ec;
    std::string folder = km::services::Clip(w.text(choice.control));
    // With no folder given, the dialog starts in the current directory; if that cannot be read,
    // the error code keeps the call from throwing and the path stays empty.
    if (folder.empty()) {
        folder = platform::files::FromNativePath(std::filesystem::current_path(ec));
    }
    if (!platform::ui::FolderDialog(Translate(choice.title), folder)) {
        return;
    }
    // A relative choice is made absolute, so the option does not depend on the directory the
    // program later runs in. If that fails, the folder is kept as chosen.
    const std::filesystem::path full = std::filesystem::absolute(platform::files::ToNativePath(folder), ec);
    w.setText(choice.control, ec ? folder : platform::files::FromNativePath(full));
}

// The desktop's file manager shows the folder's content. A folder it cannot show (one that does not
// exist, or no file manager) beeps, as a blank folder does.
void ViewFolder(Window& w, const FolderChoice& choice)
{
    const std::string folder = km::services::Clip(w.text(choice.control));
    // This test must come first: further down, path.back() needs a string that is not empty.
    if (km::services::IsBlank(folder)) {
        platform::ui::Beep();
        return;
    }
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(platform::files::ToNativePath(folder), ec);
    const std::string path = ec ? folder : platform::files::FromNativePath(full);
    // The path is passed with a closing slash, added only when it is absent: "/data/styles" goes
    // out as "/data/styles/".
    if (!platform::shell::OpenWithDesktop(path.back() == '/' ? path : path + "/")) {
        platform::ui::Beep();
    }
}

// The dialog works on a converted copy, so cancelling it leaves the colour alone. A chosen colour
// is converted back into the fields and shown at once, but is stored only by OK.
void ChooseColour(Window& w, OptionsWindow& d, std::size_t i)
{
    const Swatch& s = kSwatches[i];
    int rgb = platform::ui::ToRgb(d.f.values.*s.colour);
    if (platform::ui::ColourDialog(Translate(s.title), rgb)) {
        d.f.values.*s.colour = platform::ui::FromRgb(rgb);
        ShowSwatch(w, d, i);
    }
}

// Appends a placeholder row to be edited afterwards and selects it. Its format is copied from the
// selected row, or from the default format as typed when no row is selected.
void NewCode(Window& w, OptionsWindow& d)
{
    const int selected = w.selected("CQ");
    CodeFormatRecord row;
    row.CODE = "XXX";
    row.FORMAT = selected >= 1 ? d.f.codes[static_cast<std::size_t>(selected - 1)].FORMAT.str()
                               : km::services::Clip(w.text("DEFAULTFORMAT"));
    // KEYCODE is the code in lower case, the same rule that EditCode applies.
    row.KEYCODE = "xxx";
    d.f.codes.push_back(row);
    ShowCodeList(w, d, static_cast<int>(d.f.codes.size()));
}

// The selected row of the code list; with none, a beep, row 1 selected, and 0.
int SelectedCodeRow(Window& w)
{
    const int selected = w.selected("CQ");
    if (selected < 1) {
        platform::ui::Beep();
        w.select("CQ", 1);
        return 0;
    }
    return selected;
}

// Reached from the CQEDIT button and from MouseLeft2 on the list. The editor works on two plain
// strings, given the widths of the record's fields, and the row is then rewritten from them;
// unchanged strings leave its code and format as they were.
void EditCode(Window& w, OptionsWindow& d)
{
    const int selected = SelectedCodeRow(w);
    if (selected == 0) {
        return;
    }
    CodeFormatRecord& row = d.f.codes[static_cast<std::size_t>(selected - 1)];
    std::string code = row.CODE.str();
    std::string format = row.FORMAT.str();
    km::services::EditCodeFormat(decltype(CodeFormatRecord::CODE)::width, code,
                                 decltype(CodeFormatRecord::FORMAT)::width, format);
    row.CODE = code;
    row.FORMAT = format;
    // Derived again from the code as the record now holds it, so it must come after the assignment
    // to CODE.
    row.KEYCODE = km::services::Lower(row.CODE.str());
    ShowCodeList(w, d, selected);
}

void DeleteCode(Window& w, OptionsWindow& d)
{
    const int selected = SelectedCodeRow(w);
    if (selected == 0) {
        return;
    }
    d.f.codes.erase(d.f.codes.begin() + (selected - 1));
    // The selection stays at the same position, which now holds the following row. Deleting row 3
    // of 3 selects row 2, and deleting the only row selects 0.
    ShowCodeList(w, d, std::min(selected, static_cast<int>(d.f.codes.size())));
}

// A test e-mail to the sender's own address, sent with the values as typed (not yet stored).
void TestMail(Window& w)
{
    // Only the sender and the server are required here; port, user and password go out as they
    // stand, and the last two are blank when SMTPAUTH is ticked, since RefreshWindow has emptied
    // them.
    if (km::services::IsBlank(w.text("SMTPFROM"))) {
        km::services::MyMessage(Translate("Please enter your email address"));
        return;
    }
    if (km::services::IsBlank(w.text("SMTPSERVER"))) {
        km::services::MyMessage(Translate("Please enter your SMTP server"));
        return;
    }
    auto typed = [&w](const char* control) { return km::services::SmtpValue{false, w.text(control)}; };
    km::services::SmtpChoice choice;
    choice.server = typed("SMTPSERVER");
    choice.from = typed("SMTPFROM");
    choice.port = typed("SMTPPORT");
    choice.user = typed("SMTPUSER");
    choice.password = typed("SMTPPASS");
    km::services::MailRecipientList to{{w.text("SMTPFROM"), 1}};
    km::services::SendSmtpMail(to, {}, "testing SMTP from Keelmark", "Hello from Keelmark!", choice);
}

void Accepted(km::services::Window& w, OptionsWindow& d, const std::string& c)
{
    if (c == "OK") {
        // The order matters: the controls must be in the fields before these are saved, and the
        // open tab is noted while the window is still open.
        StoreWindow(w, d);
        SaveGlobalOptions(d.f);
        km::services::RememberOpenTab(w, "SHEET", "GlobTab");
        w.close(platform::ui::kCompleted);
    } else if (c == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (c == "SMTPAUTH") {
        RefreshWindow(w);
    } else if (c == "BACKGROUNDBUTTON") {
        BrowseFile(w, "BACKGROUND", "Select background", "Images|*.jpg;*.gif;*.bmp", "");
    } else if (c == "LOCALEBUTTON") {
        BrowseFile(w, "LOCALE", "Select locale", "Locales|*.*", ".txt");
    } else if (c == "CQNEW") {
        NewCode(w, d);
    } else if (c == "CQEDIT") {
        EditCode(w, d);
    } else if (c == "CQDELETE") {
        DeleteCode(w, d);
    } else if (c == "TESTBUTTON") {
        TestMail(w);
    }
    // These loops run after every control and match by name. The chain above handles none of the
    // folder or colour buttons, so no click is acted on twice.
    for (const FolderChoice& f : kFolders) {
        if (c == std::string(f.control) + "BUTTON") {
            BrowseFolder(w, f);
        } else if (c == std::string(f.control) + "VIEW") {
            ViewFolder(w, f);
        }
    }
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        if (c == kSwatches[i].button) {
            ChooseColour(w, d, i);
        }
    }
}

// The window, opened on the tab named `tab` (a tab page's use name), or on the one open when OK was
// last pressed when `tab` is empty.
void RunOptionsWindow(const std::string& tab)
{
    OptionsWindow d;
    km::services::Window w("WinOptions"); // in harvest mode it is closed already
    // Harvest mode reads no options, so the fields keep their initial values there.
    if (!km::services::HarvestMode) {
        LoadGlobalOptions(d.f);
    }
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case platform::ui::EventKind::OpenWindow: {
            // The controls must be filled first, because RefreshWindow reads SMTPAUTH from the
            // window and not from the fields.
            LoadWindow(w, d);
            if (tab.empty()) {
                km::services::RestoreOpenTab(w, "SHEET", "GlobTab");
            } else {
                // A tab page's name shows that tab, which is remembered as if OK had left it open.
                w.focus(tab);
                km::services::RememberOpenTab(w, "SHEET", "GlobTab");
            }
            ShowSwatches(w, d);
            RefreshWindow(w);
            break;
        }
        case platform::ui::EventKind::Refresh:
        case platform::ui::EventKind::TabChanged:
            if (!d.swatchesShown) {
                ShowSwatches(w, d);
            }
            RefreshWindow(w);
            break;
        case platform::ui::EventKind::NewSelection:
            if (ev.control == "CQ" && ev.key == platform::ui::Key::MouseLeft2) {
                EditCode(w, d);
            }
            break;
        case platform::ui::EventKind::Accepted:
            Accepted(w, d, ev.control);
            break;
        default:
            break;
        }
    }
}

} // namespace

void GlobalOptions(std::int32_t applyMode)
{
    if (applyMode != 0) {
        // Start-up: every option read and written straight back, nothing shown.
        OptionsWindow d;
        LoadGlobalOptions(d.f);
        // Saving writes whatever the fields hold, so it must follow the load; otherwise the
        // initial values of the structure would replace the stored options.
        SaveGlobalOptions(d.f);
        return;
    }
    RunOptionsWindow({});
}

// An empty name behaves like GlobalOptions(0) and opens the remembered tab.
void GlobalOptionsOnTab(const std::string& tab)
{
    RunOptionsWindow(tab);
}

} // namespace km::editing
