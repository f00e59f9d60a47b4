/*
 * Runs the pages on which the user picks a CSV file, sees its columns and maps them before an
 * import. OpenMappingWizard prepares the window; the import then passes its events to
 * MappingWizardEvent, which changes pages and edits the map, and returns false for an event the
 * import must handle itself. Leaving the File page fills CsvWizardState, and the later steps work
 * on its map. The file is read twice: ReadCsvColumnNames sets the headerLine by which
 * ReadCsvDataLines leaves the header out, so it must have succeeded first.
 */
#include "keelmark/exchange/csv_wizard.h"

#include "keelmark/exchange/import_steps.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/shell/text_editor.h"
#include "platform/ui/dialogs.h"

namespace km::exchange {
namespace {

namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

constexpr const char* kRemember = "Remember";

// A blank name or a missing file is told; true when the named file exists.
bool NamedFileExists(Window& w)
{
    const std::string name = sv::Trimmed(w.text("FILENAME"));
    if (sv::IsBlank(name)) {
        sv::PlainMessage(sv::Translate("Select a file first"));
        return false;
    }
    if (!platform::files::FileExists(name)) {
        sv::PlainMessage(sv::Translate("The file does not exist"));
        w.selectText("FILENAME");
        return false;
    }
    return true;
}

void Browse(Window& w, const std::string& caption, const std::string& filter)
{
    std::string path = sv::Trimmed(w.text("FILENAME"));
    if (platform::ui::FileDialog(caption, path, filter)) {
        w.setText("FILENAME", path);
        w.selectText("FILENAME");
    }
}

// Names in a pop-up menu text lose the characters that would build menus of their own.
std::string MenuSafe(std::string text)
{
    for (char& c : text) {
        if (c == '|' || c == '{' || c == '}') {
            // A heading "A|B" shows as "A B". Left alone, it would add a menu item and shift the
            // item numbers that MapByMenu works with.
            c = ' ';
        }
    }
    return text;
}

void ShowColumnNames(Window& w, const std::vector<std::string>& names)
{
    std::vector<platform::ui::ListRow> rows;
    for (const std::string& name : names) {
        rows.push_back({{name}});
    }
    w.setListRows("CSVCOLQ", rows);
}

} // namespace

std::string RememberedText(const std::string& key, const std::string& defaultValue)
{
    return sv::GetSetting(kRemember, key, defaultValue);
}

int RememberedNumber(const std::string& key, int defaultValue)
{
    // The default goes through text too, so that a stored number and a default are converted by
    // the same steps.
    return WholeNumberOf(sv::TextToReal(RememberedText(key, std::to_string(defaultValue))));
}

void Remember(const std::string& key, const std::string& value)
{
    sv::PutSetting(kRemember, key, value);
}

void ShowWizardPage(Window& w, int page, bool finishes)
{
    w.setValue("SHEET", page);
    w.setEnabled("BACK", page > kFilePage);
    // Next is enabled at every page change, so a caller that wants it disabled on a page must do
    // that after this call.
    w.setEnabled("NEXT", true);
    w.setText("NEXT", sv::Translate(finishes ? "Fi&nish" : "&Next >"));
}

int WizardPage(const Window& w)
{
    return w.value("SHEET");
}

bool FileButton(Window& w, const std::string& control, const std::string& browseCaption,
                const std::string& browseFilter)
{
    if (control == "BROWSE") {
        Browse(w, browseCaption, browseFilter);
    } else if (control == "BUTTON5") {
        // NamedFileExists has already told the user about a blank name or a missing file, so the
        // message below appears only when the editor did not start.
        if (NamedFileExists(w) && !platform::shell::EditWithTextEditor(sv::Trimmed(w.text("FILENAME")))) {
            sv::PlainMessage(sv::Translate("No text editor could be started"));
        }
    } else if (control == "BUTTON6") {
        if (NamedFileExists(w) && !platform::shell::OpenWithDesktop(sv::Trimmed(w.text("FILENAME")))) {
            sv::PlainMessage(sv::Translate("No program could open the file"));
        }
    } else {
        return false;
    }
    // True means that the button was one of these, even when the file was missing or no program
    // started.
    return true;
}

bool ReadCsvColumnNames(Window& w, CsvWizardState& s, bool raceColumns)
{
    const std::string name = sv::Trimmed(w.text("FILENAME"));
    if (!platform::files::FileExists(name)) {
        sv::PlainMessage(sv::Translate("The file does not exist"));
        w.selectText("FILENAME");
        return false;
    }
    sv::SpinBusyCursor();
    CsvText text;
    const bool read = ReadCsvFile(name, text);
    sv::ResetBusyCursor();
    if (!read) {
        w.selectText("FILENAME");
        return false;
    }
    // A file of blank lines, or one with a NUL byte, is read without a fault but gives no lines,
    // and front() below needs one.
    if (text.lines.empty()) {
        sv::PlainMessage(sv::Translate("cannot find any CSV data in this file; please check it's format"));
        w.selectText("FILENAME");
        return false;
    }
    // The state changes only from here on, so a failed read keeps the earlier one. A successful
    // read proposes the map anew: choices made on the Map page are dropped when the user goes back
    // to the File page and presses Next again. The number counts blank records too, so a header
    // after two blank lines has number 3, not 1.
    s.headerLine = text.lines.front().number;
    s.names = CsvColumnNames(text.lines.front());
    s.map = ProposeCsvMap(s.names, raceColumns);
    ShowColumnNames(w, s.names);
    ShowCsvMap(w, s.map);
    return true;
}

void ShowCsvMap(Window& w, const CsvColumnMap& map)
{
    std::vector<platform::ui::ListRow> rows;
    for (const CsvMapEntry& entry : map) {
        rows.push_back({{entry.from, entry.to}});
    }
    w.setListRows("MAPCOLQ", rows);
}

void MapByMenu(Window& w, CsvColumnMap& map, int row, const std::string& targets, const MapChoice& choose)
{
    // List rows count from 1 and map entries from 0. An empty map or a row of 0 opens no menu.
    if (row < 1 || static_cast<std::size_t>(row) > map.size()) {
        return;
    }
    const std::size_t entry = static_cast<std::size_t>(row) - 1;
    const std::string menu = MenuSafe(MapMenuTitle(map[entry])) + "|-|" + std::string(kIgnore) + "|" + targets;
    const int chosen = platform::ui::PopupMenu(menu);
    // Item 1 is the title, which only names the column; a lower number leaves the map alone as
    // well.
    if (chosen <= 1) {
        return;
    }
    // The items come from the very text that was shown, so that the chosen number finds the right
    // one.
    const std::vector<std::string> items = platform::ui::PopupMenuItems(menu);
    const std::string& item = items[static_cast<std::size_t>(chosen) - 1];
    if (item == kIgnore) {
        map[entry].to = std::string(kIgnore);
    } else {
        // The wizard's rule never sees "IGNORE", which is handled above. It gets the whole map and
        // may change other entries too, which is why the full list is shown again below.
        choose(map, entry, item);
    }
    ShowCsvMap(w, map);
    // The rows have just been replaced; selecting the row again keeps the user's place in the
    // list.
    w.select("MAPCOLQ", row);
}

bool CheckCsvMap(const CsvColumnMap& map)
{
    if (CsvMapComplete(map)) {
        return true;
    }
    sv::PlainMessage(sv::Translate(
        "Some CSV fields are not mapped to Keelmark fields yet.  Please complete the mappings and try again."));
    return false;
}

bool ReadCsvDataLines(Window& w, const CsvWizardState& s, std::vector<CsvLine>& lines)
{
    CsvText text;
    if (!ReadCsvFile(sv::Trimmed(w.text("FILENAME")), text)) {
        return false;
    }
    // Cleared only after a good read, so that a failure leaves the caller's lines as they were.
    lines.clear();
    for (CsvLine& line : text.lines) {
        if (line.number != s.headerLine) {
            lines.push_back(std::move(line));
        }
    }
    return true;
}

void OpenMappingWizard(Window& w, const std::string& fileKey)
{
    // With the tabs hidden, the user cannot click past the checks that Next makes on the File and
    // Map pages.
    w.setTabBarHidden("SHEET", true);
    w.setText("FILENAME", RememberedText(fileKey, ""));
    w.setListFormat("MAPCOLQ", "120L(2)|M~" + sv::Translate("Map this CSV field") + "~@s100@120L(2)|M~" +
                                   sv::Translate("To this Keelmark field") + "~@s100@");
    // Makes Enter arrive as an AlertKey event, which MappingWizardEvent and AsksToFinish both look
    // for.
    w.alert(Key::Enter);
    ShowWizardPage(w, kFilePage, false);
}

namespace {

void Next(Window& w, CsvWizardState& s, const MappingWizard& wizard)
{
    switch (WizardPage(w)) {
    case kFilePage:
        // When the file gives no column names, the page stays as it is and the user can pick
        // another.
        if (ReadCsvColumnNames(w, s, wizard.raceColumns)) {
            ShowWizardPage(w, kListPage, false);
        }
        break;
    case kListPage:
        ShowWizardPage(w, kMapPage, false);
        break;
    case kMapPage:
        if (CheckCsvMap(s.map)) {
            // The page is shown before enterAction runs, so that what enterAction does to the Back
            // and Next buttons is not undone by ShowWizardPage.
            ShowWizardPage(w, kActionPage, wizard.actionFinishes(w));
            wizard.enterAction(w);
        }
        break;
    default:
        break;
    }
}

} // namespace

// Looks at neither the page nor the focus. Ask it only on the Action page and after
// MappingWizardEvent has returned false; otherwise Enter on the Cancel button, for example, would
// count as a wish to finish.
bool AsksToFinish(const Event& ev)
{
    return (ev.kind == EventKind::Accepted && ev.control == "NEXT") ||
           (ev.kind == EventKind::AlertKey && ev.key == platform::ui::Key::Enter);
}

bool MappingWizardEvent(Window& w, CsvWizardState& s, const MappingWizard& wizard, const Event& ev)
{
    const int page = WizardPage(w);
    if (ev.kind == EventKind::AlertKey && ev.key == Key::Enter) {
        // Enter opens the map menu on the list; on a button it presses that button, elsewhere Next.
        const std::string focused = w.focused();
        if (focused == "MAPCOLQ") {
            MapByMenu(w, s.map, w.selected("MAPCOLQ"), wizard.targets, wizard.choose);
            return true;
        }
        if (w.kind(focused) == platform::ui::ControlKind::Button && focused != "NEXT") {
            // The press is replayed as an Accepted event, which cannot enter this branch again, so
            // the call nests once. Enter on BACK on the Map page thus shows the List page.
            Event press;
            press.kind = EventKind::Accepted;
            press.control = focused;
            return MappingWizardEvent(w, s, wizard, press);
        }
        if (page == kActionPage) {
            return false; // the wizard's own Finish
        }
        Next(w, s, wizard);
        return true;
    }
    if (ev.kind == EventKind::NewSelection && ev.control == "MAPCOLQ" && ev.key == Key::MouseRight) {
        MapByMenu(w, s.map, ev.number, wizard.targets, wizard.choose);
        return true;
    }
    if (ev.kind != EventKind::Accepted) {
        return false;
    }
    const std::string& c = ev.control;
    if (FileButton(w, c, sv::Translate("CSV file"), "CSV file|*.csv|Text files|*.txt|All files|*.*")) {
        return true;
    }
    if (c == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (c == "BACK" && page > kFilePage && page <= kActionPage) {
        // Passing false also turns "Fi&nish" back into "&Next >" when the user leaves the Action
        // page.
        ShowWizardPage(w, page - 1, false);
    } else if (c == "NEXT" && page < kActionPage) {
        Next(w, s, wizard);
    } else if (c == "BUTTON7") {
        GuessUnmapped(s.map, wizard.guess);
        ShowCsvMap(w, s.map);
    } else if (c == "BUTTON8") {
        IgnoreUnmapped(s.map);
        ShowCsvMap(w, s.map);
    } else {
        // Next on the Action page ends up here too, and the import then recognises it with
        // AsksToFinish.
        return false;
    }
    return true;
}

} // namespace km::exchange
