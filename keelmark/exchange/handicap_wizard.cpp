// The handicap results submission wizards: the club and event identifiers and the races (page 1),
// a configuration for every class sailing in the series (page 2), and the submission (page 3). The
// two windows differ only in the service they reach and a few texts.
#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/handicap_submission.h"
#include "keelmark/exchange/web_addresses.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/delimited.h"
#include "platform/files/file_system.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;

// Each class has one setting in this section, filed under its clipped name; StoredConfig reads it
// and StoreConfigs writes it.
constexpr const char* kConfigSection = "rya-config";
constexpr const char* kHelpPage = "https://www.keelmark.org/help/how-do-i-send-handicap-results-to-the-rya";
// Class names are cut to this length before they are compared, so two names that agree in their
// first 100 characters share one row. The columns of the knowledge files are read at the same
// width.
constexpr std::size_t kClassWidth = 100;
constexpr std::size_t kFieldWidth = 20;

// What tells the two wizards apart.
struct WizardKind {
    // Names the window that RunHandicapWizard opens.
    const char* key;
    // A function rather than a ready value: Send calls it for each submission, so the address is
    // not fixed when the constants below are set up.
    HandicapService (*service)();
    const char* siteAddress; // the service's home page, opened from page 3
    bool translated;         // its send messages pass through the translation
};

const WizardKind kRya{"WinPubToRYA", RyaPysService, "https://www.rya.org.uk/racing/pys", true};
const WizardKind kVedoVivar{"WinPubToSR", VedoVivarPysService, "https://www.vedovivar.com", false};

// One class of the series: its configuration and the rating it is shown with.
struct ConfigRow {
    ClassConfig config;
    std::string rating;
};

// The six fields a user sets, in the list's column order (Category to Keel), with their values.
struct ConfigColumn {
    // A pointer to member lets the grid, the popup menu and the stored form reach a field by its
    // position instead of by six separate branches.
    std::string ClassConfig::*field;
    std::vector<std::string> values;
};
// The order of this table must agree with the last six headings in SetUpConfigGrid, because
// EditConfigCell turns a grid column into an index here. The values are also the popup menu's
// entries, in menu order.
const std::vector<ConfigColumn>& ConfigColumns()
{
    static const std::vector<ConfigColumn> columns{
        {&ClassConfig::CAT, {"Dinghy", "Multihull", "Keelboat", "Cruiser"}},
        {&ClassConfig::RIG, {"Sloop", "Una", "Ketch", "Yawl"}},
        {&ClassConfig::PER, {"1", "2", "3", "4"}},
        {&ClassConfig::SPIN, {"Symmetric", "Asymmetric", "Both"}},
        {&ClassConfig::ENG, {"IBF", "IB2", "IB3", "OB"}},
        {&ClassConfig::KEEL, {"Fixed", "Drop", "2K", "3K"}},
    };
    return columns;
}
// Grid columns count from 1, so column 3 is Category (index 0 of ConfigColumns) and column 8 is
// Keel (index 5).
constexpr int kFirstConfigColumn = 3; // Class and Rating come first

// The stored form of a configuration: PER|RIG|SPIN|ENG|KEEL|CAT.
constexpr std::string ClassConfig::*kStoredOrder[] = {&ClassConfig::PER, &ClassConfig::RIG,  &ClassConfig::SPIN,
                                                      &ClassConfig::ENG, &ClassConfig::KEEL, &ClassConfig::CAT};

// What one run of the wizard remembers between events. It lives in RunHandicapWizard and is gone
// when the window closes, apart from what StoreHandicapWizard or StoreConfigs put into the
// settings.
struct HandicapWizard {
    const WizardKind& kind;
    // Grid row n shows rows[n - 1]; rows are appended and never reordered, so that link holds for
    // the whole run.
    std::vector<ConfigRow> rows;
    // Set once the rows exist, so that going back to page 1 and forward again keeps the edits
    // instead of reading the stored configurations anew.
    bool built = false;
    // Makes Cancel ask whether the configurations should be saved.
    bool changedByHand = false;
};

// One wizard passes these texts through the translation and the other shows them as written; texts
// common to both call sv::Translate directly.
std::string Message(const HandicapWizard& d, const std::string& text)
{
    return d.kind.translated ? sv::Translate(text) : text;
}

// ---- Class configurations

ConfigRow StoredConfig(const std::string& cls, const std::string& rating)
{
    ConfigRow row{{cls, {}, {}, {}, {}, {}, {}}, rating};
    // The default of five bars stands for six empty fields, so a class without a setting goes
    // through the same splitting as a stored one.
    const std::string stored = sv::GetSetting(kConfigSection, sv::Clip(cls), "|||||");
    for (int i = 0; i < 6; ++i) {
        // FieldAt counts from 1 while kStoredOrder counts from 0. A stored
        // "2|Sloop|Symmetric|IBF|Fixed|Dinghy" gives PER "2", RIG "Sloop" and, as its last field,
        // CAT "Dinghy".
        row.config.*kStoredOrder[i] = sv::Clip(sv::FieldAt("|", stored, i + 1)).substr(0, kFieldWidth);
    }
    return row;
}

// Looks at the six settable fields and not at the class name, which each row has anyway.
bool HasAnyField(const ClassConfig& c)
{
    for (const auto field : kStoredOrder) {
        if (!sv::IsBlank(c.*field)) {
            return true;
        }
    }
    return false;
}

// Writes the form that StoredConfig reads back, so both must go by kStoredOrder. A row with no
// field set writes nothing.
void StoreConfigs(const HandicapWizard& d)
{
    for (const ConfigRow& row : d.rows) {
        if (!HasAnyField(row.config)) {
            continue;
        }
        std::string stored;
        for (int i = 0; i < 6; ++i) {
            // The bar goes before each field but the first, which gives five bars for six fields
            // even when some are blank; the position of a field is what identifies it on reading.
            stored += (i == 0 ? "" : "|") + sv::Clip(row.config.*kStoredOrder[i]);
        }
        sv::PutSetting(kConfigSection, sv::Clip(row.config.CLASS), stored);
    }
}

// One row per class of the competitors that are not excluded, in table order.
void BuildConfigRows(HandicapWizard& d)
{
    for (long n = 1; n <= se::COMQ.records(); ++n) {
        const se::ComRecord& c = se::COMQ.at(n);
        // The cut comes before the comparison below, since the rows hold names that are already
        // cut; an uncut long name would never be found among them.
        const std::string cls = sv::Clip(c.CLASS).substr(0, kClassWidth);
        if (c.EXCLUDE != 0 || cls.empty()) {
            continue;
        }
        const bool known =
            std::any_of(d.rows.begin(), d.rows.end(), [&cls](const ConfigRow& r) { return r.config.CLASS == cls; });
        if (!known) {
            // The first competitor of a class supplies the rating shown; later ones of the same
            // class are passed over, even when their rating differs.
            d.rows.push_back(StoredConfig(cls, sv::Clip(c.RATING).substr(0, kFieldWidth)));
        }
    }
}

// Replaces the whole grid from the rows, so it has to be called after each change to them. The
// cells follow the headings: class, rating, then ConfigColumns in order.
void ShowConfigRows(sv::Window& w, const HandicapWizard& d)
{
    std::vector<std::vector<platform::ui::GridCellValue>> cells;
    for (const ConfigRow& row : d.rows) {
        std::vector<platform::ui::GridCellValue> line{{row.config.CLASS}, {row.rating}};
        for (const ConfigColumn& col : ConfigColumns()) {
            line.push_back({row.config.*col.field});
        }
        cells.push_back(std::move(line));
    }
    w.setGridRows("CQ", std::move(cells));
}

void SetUpConfigGrid(sv::Window& w)
{
    std::vector<platform::ui::GridColumn> columns;
    // Class and Rating must stay in front, as kFirstConfigColumn counts on them, and the other six
    // must keep the order of ConfigColumns.
    for (const char* heading : {"Class", "Rating", "Category", "Rig", "Persons", "Spinnaker", "Engine", "Keel"}) {
        platform::ui::GridColumn col;
        col.width = 50;
        col.heading = heading;
        columns.push_back(col);
    }
    w.setGridColumns("CQ", columns);
}

// A right click (or Enter) on a cell of Category to Keel: "Clear" or one of the column's values.
void EditConfigCell(sv::Window& w, HandicapWizard& d, int row, int column)
{
    // Lets through existing rows and columns 3 to 8 only. This keeps both index calculations below
    // in range and leaves Class and Rating read-only.
    if (row < 1 || row > static_cast<int>(d.rows.size()) || column < kFirstConfigColumn ||
        column >= kFirstConfigColumn + static_cast<int>(ConfigColumns().size())) {
        return;
    }
    d.changedByHand = true;
    const ConfigColumn& col = ConfigColumns()[static_cast<std::size_t>(column - kFirstConfigColumn)];
    // The "-" is a separator line and takes no number in the menu's answer: 1 is "Clear", 2 the
    // first value. For Rig, an answer of 3 picks index 1, "Una".
    std::string menu = "Clear|-";
    for (const std::string& value : col.values) {
        menu += "|" + value;
    }
    const int chosen = platform::ui::PopupMenu(menu);
    // An answer below 1 means that nothing was chosen; the cell keeps its value.
    if (chosen < 1) {
        return;
    }
    d.rows[static_cast<std::size_t>(row - 1)].config.*col.field =
        chosen == 1 ? std::string() : col.values[static_cast<std::size_t>(chosen - 2)];
    ShowConfigRows(w, d);
}

// The class as the knowledge files and the series are compared: lower case, without blanks and
// control characters.
std::string KnowledgeKey(std::string_view cls)
{
    // "Laser 2000" and "LASER2000" both become "laser2000", so differences in case and spacing
    // between a knowledge file and the series do not matter.
    std::string key = sv::Lower(cls);
    sv::StripControlChars(key, true); // keeps the length: the dropped bytes become trailing blanks
    return sv::Clip(key);
}

// Fills the blank cells of every class the knowledge files know; false (after telling why) when
// they cannot be read, and then nothing is filled.
bool AutoFill(HandicapWizard& d)
{
    const std::vector<std::string> files = platform::files::ListFiles(sv::ProgramFolder() + "/plugins/rya", "*.csv");
    if (files.empty()) {
        sv::MyMessage(sv::Translate("Cannot find any data to guess from!"));
        return false;
    }
    // All files are read into this list before a row is touched, which is what lets an error in
    // the last file leave the grid as it was.
    std::vector<std::pair<std::string, ClassConfig>> known;
    for (const std::string& file : files) {
        // Seven columns: the class, then its six fields in the order in which ClassConfig declares
        // them.
        platform::files::DelimitedReader reader(std::vector<std::size_t>(7, kClassWidth));
        if (reader.open(file).failed()) {
            sv::MyMessage(sv::Translate("Cannot open ") + file);
            return false;
        }
        std::vector<std::string> f;
        while (reader.next(f)) {
            for (std::string& value : f) {
                sv::StripControlChars(value, false);
                value = sv::Clip(value);
            }
            const std::string key = KnowledgeKey(f[0]);
            // The first line for a class wins, whether a later one stands in the same file or in
            // another, so the order of the files decides between conflicting entries.
            const bool seen = std::any_of(known.begin(), known.end(), [&key](const auto& k) { return k.first == key; });
            if (!key.empty() && !seen) {
                // The values are placed by position, so the column order of the files and the
                // member order of ClassConfig must change together.
                known.push_back({key, ClassConfig{f[0], f[1], f[2], f[3], f[4], f[5], f[6]}});
            }
        }
        // The reading loop ends in the same way at the end of the file and at an error; this check
        // tells the two apart.
        if (reader.error().failed()) {
            sv::MyMessage(reader.error().text + " " + file);
            return false;
        }
    }
    for (ConfigRow& row : d.rows) {
        const std::string key = KnowledgeKey(row.config.CLASS);
        const auto found = std::find_if(known.begin(), known.end(), [&key](const auto& k) { return k.first == key; });
        if (found == known.end()) {
            continue;
        }
        for (const auto field : kStoredOrder) {
            // A field already set, by hand or from the settings, is kept; the knowledge files fill
            // gaps and do not overrule.
            if (sv::IsBlank(row.config.*field)) {
                row.config.*field = found->second.*field;
            }
        }
    }
    return true;
}

// ---- Pages

void ShowPage(sv::Window& w, int page)
{
    // Sets both captions and enables NEXT each time, which also undoes what Send left on page 3:
    // "Try A&gain", "&Close" or a disabled NEXT.
    w.setValue("VIEW", page);
    w.setText("CANCEL", page == 1 ? "&Cancel" : "&Back");
    w.setText("NEXT", page == 3 ? "&Finish" : "&Next");
    w.setEnabled("NEXT", true);
}

// Fills page 1 with the entries of the last submission, or with values from the series when none
// are remembered. Both wizards use the same "Remember" names, so an entry made in one turns up in
// the other.
void LoadHandicapWizard(sv::Window& w, HandicapWizard&)
{
    w.setTabBarHidden("VIEW", true);
    SetUpConfigGrid(w);
    w.setText("UNIQUECLUBID",
              sv::GetSetting("Remember", "RYAUniqueClubID", sv::Clip(se::SER.servenue).substr(0, 9)).substr(0, 9));
    w.setText("RACESERIESNAME",
              sv::GetSetting("Remember", "RYARaceSeriesName", sv::Clip(se::SER.sereventeid)).substr(0, 25));
    w.setText("RACENUMBERS", sv::GetSetting("Remember", "RYARaceNumbers", "*").substr(0, 40));
    ShowPage(w, 1);
}

void StoreHandicapWizard(const sv::Window& w, const HandicapWizard& d)
{
    sv::PutSetting("Remember", "RYAUniqueClubID", w.text("UNIQUECLUBID"));
    sv::PutSetting("Remember", "RYARaceSeriesName", w.text("RACESERIESNAME"));
    sv::PutSetting("Remember", "RYARaceNumbers", w.text("RACENUMBERS"));
    StoreConfigs(d);
}

// The first entry the service cannot do without, told; blank when all are there.
bool EntriesComplete(sv::Window& w, const HandicapWizard& d)
{
    // The checks run in the order of the entries and stop at the first blank one, so one message
    // is shown at a time. The user is then taken to page 1, where the entries are.
    const char* problem = nullptr;
    if (sv::IsBlank(w.text("UNIQUECLUBID"))) {
        problem = "You must include your RYA club ID - please contact the RYA if you do not have one.";
    } else if (sv::IsBlank(w.text("RACESERIESNAME"))) {
        problem = "You must include a series indentifier - Keelmark will have generated this automatically.  If the "
                  "field is blank look in the Audit tab of the Setup+Properties window for the identifier to use or "
                  "try exiting and restarting Keelmark.";
    } else if (sv::IsBlank(w.text("RACENUMBERS"))) {
        problem = "You must select some races to send to the RYA";
    }
    if (problem == nullptr) {
        return true;
    }
    sv::MyMessage(Message(d, problem));
    ShowPage(w, 1);
    return false;
}

void Send(sv::Window& w, HandicapWizard& d)
{
    if (!EntriesComplete(w, d)) {
        return;
    }
    w.setText("SENDING", "");
    ClassConfigList configs;
    for (const ConfigRow& row : d.rows) {
        // The cut to 10 characters is made on a copy, so the grid and the stored settings keep the
        // longer text. "Asymmetric" has exactly 10 letters and passes whole. The class name is not
        // in kStoredOrder and is not cut here.
        ClassConfig c = row.config;
        for (const auto field : kStoredOrder) {
            c.*field = (c.*field).substr(0, 10);
        }
        configs.push_back(c);
    }
    const int sent = SendRyaPysXml(configs, w.text("UNIQUECLUBID"), w.text("RACESERIESNAME"), w.text("RACENUMBERS"),
                                   d.kind.service());
    if (sent != 0) {
        sv::MyMessage(Message(d, "Problem preparing or transmitting data - it has not been sent - either try again "
                                 "or click Back through the plugin and Cancel etc."));
        // The page stays at 3, so pressing the renamed button comes back to Send with the same
        // rows and entries.
        w.setText("NEXT", "Try A&gain");
    } else {
        sv::MyMessage(Message(d, "Data sent OK"));
        w.setEnabled("NEXT", false);
        // OnAccepted compares this caption to decide that the button closes the window; the text
        // must be the same in both places.
        w.setText("CANCEL", "&Close");
    }
    // Entries and configurations are kept after a failure as well, so a later run starts from what
    // was typed.
    StoreHandicapWizard(w, d);
}

// Reached from page 1 only. The question appears only after EditConfigCell has been at work, and
// refusing it still closes the window; page 1's entries are not stored on this way out.
void Cancel(sv::Window& w, const HandicapWizard& d)
{
    if (d.changedByHand && sv::Confirm(sv::Translate("Do you want Keelmark to save the changes you have made to the "
                                                     "configuration data so that it is available next time?")) == 1) {
        StoreConfigs(d);
    }
    w.close(platform::ui::kCancelled);
}

void OnAccepted(sv::Window& w, HandicapWizard& d, const std::string& control)
{
    const int page = w.value("VIEW");
    if (control == "NEXT") {
        if (page == 1) {
            // The rows are built on first leaving page 1 rather than when the window opens; later
            // visits to page 2 show them as they were edited.
            if (!d.built) {
                BuildConfigRows(d);
                ShowConfigRows(w, d);
                d.built = true;
            }
            ShowPage(w, 2);
            w.focus("CQ");
        } else if (page == 2) {
            ShowPage(w, 3);
        } else {
            Send(w, d);
        }
    } else if (control == "CANCEL") {
        if (page == 1) {
            // After a successful send the button reads "&Close" and ends the wizard as completed;
            // otherwise pages 2 and 3 go back one page.
            Cancel(w, d);
        } else if (page == 3 && w.text("CANCEL") == "&Close") {
            w.close(platform::ui::kCompleted);
        } else {
            ShowPage(w, page - 1);
        }
    } else if (control == "BUTTON3") {
        // AutoFill runs only after a yes, as the right side of the &&, and the grid is redrawn
        // only when it succeeded.
        if (sv::Confirm(sv::Translate("Keelmark knows the configuration of many classes.") + "\r\n\r\n" +
                        sv::Translate("Please confirm you like Keelmark to use this knowledge to fill in blank "
                                      "cells.") +
                        "\r\n\r\n" + sv::Translate("There may still be blanks if the class is not recognised.") +
                        "\r\n\r\n" + sv::Translate("Please review the data afterwards.") + "\r\n\r\n" +
                        sv::Translate("Continue auto fill?")) == 1 &&
            AutoFill(d)) {
            ShowConfigRows(w, d);
            w.focus("CQ");
        }
    } else if (control == "STRING4") {
        platform::shell::OpenWithDesktop(kHelpPage);
    } else if (control == "STRING1") {
        platform::shell::OpenWithDesktop(AddressWithScheme(d.kind.siteAddress));
    }
}

// Runs one wizard to its end: the loop hands each event to the page functions and stops when the
// window accepts no more, after which the response tells how it was closed.
int RunHandicapWizard(const WizardKind& kind)
{
    HandicapWizard d{kind, {}, false, false};
    sv::Window w(kind.key);
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadHandicapWizard(w, d);
            break;
        case EventKind::NewSelection:
            if (ev.control == "CQ" && ev.key == Key::MouseRight) {
                // A click brings its own row and column with the event, whereas Enter below has to
                // ask the grid for its selected cell.
                EditConfigCell(w, d, ev.number, ev.column);
            }
            break;
        case EventKind::AlertKey:
            if (ev.control == "CQ" && ev.key == Key::Enter) {
                EditConfigCell(w, d, w.selected("CQ"), w.selectedColumn("CQ"));
            }
            break;
        case EventKind::Accepted:
            OnAccepted(w, d, ev.control);
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace

int WinPubToRYA()
{
    return RunHandicapWizard(kRya);
}

int WinPubToSR()
{
    return RunHandicapWizard(kVedoVivar);
}

} // namespace km::exchange
