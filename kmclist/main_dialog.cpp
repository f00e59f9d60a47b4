/*
 * Runs the main window: it shows a series, takes the user's choices and hands them to the list
 * writers. One MainFields lasts as long as the window and is passed to the handlers, so the series
 * path, the model and the options carry over from one command to the next. Opening the window
 * loads the recent series and reads the first; after that each accepted control goes to Command.
 * The options and sort columns are copied from the controls just before a list is written, while
 * run.seriesFile and shownSeries are set together so that a path typed later can be noticed.
 */
#include "kmclist/main_dialog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "kmclist/column_dialog.h"
#include "kmclist/competitor_model.h"
#include "kmclist/keelmark_settings.h"
#include "kmclist/publish_list.h"
#include "kmclist/series_reader.h"
#include "kmclist/text.h"
#include "platform/files/file_system.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace kmclist {
namespace {

namespace ui = platform::ui;

// The position in this array is also the index into sortEntries and run.sortColumns, so the order
// of the names decides which key sorts first.
const std::array<std::string, 3> kSortBoxes = {"SORT1", "SORT2", "SORT3"};
const std::array<std::string, 3> kHeadingBoxes = {"HEADING1", "HEADING2", "HEADING3"};

struct MainFields {
    StartOptions start;
    ListRun run;
    std::vector<std::string> recentPaths;        // the series box's recent entries, full paths
    std::string shownSeries;                     // what the series box shows for run.seriesFile
    std::array<std::vector<int>, 3> sortEntries; // each sort box's entries' column numbers
};

void Tell(const std::vector<Notice>& notices)
{
    for (const Notice& notice : notices) {
        ui::MessageBox(notice.text, notice.caption);
    }
}

// Puts the recent series into the box and chooses the first without reading it. With no recent
// series, run.seriesFile stays empty and OpenMainDialog shows its "not found" texts.
void LoadPickList(ui::Window& w, MainFields& f)
{
    const RecentSeries recent = ReadRecentSeries(KeelmarkSettingsStore(f.start.stick, f.start.programFolder));
    Tell(recent.notices);
    f.recentPaths = recent.paths;
    std::vector<std::string> shown;
    for (const std::string& path : recent.paths) {
        shown.push_back(RecentDisplayText(path));
    }
    w.setItems("SERIES", shown);
    if (!shown.empty()) {
        w.setValue("SERIES", 1);
        f.run.seriesFile = recent.paths.front();
        // Read back from the box, because TakeTypedSeries later compares this with what the box
        // holds.
        f.shownSeries = w.text("SERIES");
    }
}

// Each sort box lists every key (mixed case, sorted), the second and third also an empty entry,
// and keeps the entry it showed when the new list still has it.
void LoadSortChoices(ui::Window& w, MainFields& f)
{
    const CompetitorModel& model = f.run.model;
    for (std::size_t box = 0; box < kSortBoxes.size(); ++box) {
        // Taken before setItems replaces the entries, so that the user's choice can be found again
        // in the new list.
        const std::string before = w.text(kSortBoxes[box]);
        std::vector<std::pair<std::string, int>> entries;
        for (const std::string& key : model.keys) {
            entries.emplace_back(MixedCase(key), model.columnOf(key));
        }
        // Each text is sorted together with its column number, so the two stay paired whatever the
        // order.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return Lower(a.first) < Lower(b.first); });
        // Added after the sort so that it stays on top. Its column 0 is also what SortColumns
        // gives for a box with nothing chosen.
        if (box > 0) {
            entries.insert(entries.begin(), {std::string(), 0});
        }
        std::vector<std::string> texts;
        f.sortEntries[box].clear();
        for (const auto& [text, column] : entries) {
            texts.push_back(text);
            f.sortEntries[box].push_back(column);
        }
        w.setItems(kSortBoxes[box], texts);
        const auto kept = std::find(texts.begin(), texts.end(), before);
        // Box values count from 1 and 0 chooses nothing: a text kept at index 2 is set as 3. A
        // text that is gone, or was empty, gives 0.
        w.setValue(kSortBoxes[box],
                   kept == texts.end() || before.empty() ? 0 : static_cast<int>(kept - texts.begin()) + 1);
    }
}

void ShowSeries(ui::Window& w, MainFields& f)
{
    const CompetitorModel& model = f.run.model;
    w.setText("EVENT", model.event);
    w.setText("VENUE", model.venue);
    w.setText("TITLE", model.title);
    w.setText("COUNT", "Number of Competitors =  " + std::to_string(model.rows.size()));
    LoadSortChoices(w, f);
}

// Reads run.seriesFile again and refreshes the window from the model. The window is refreshed
// after a failed reading too, so it never goes on showing the series read before.
void ReadSeries(ui::Window& w, MainFields& f)
{
    Tell(ReadListSeries(f.run));
    ShowSeries(w, f);
}

// Turns each box's chosen entry into a column number: entry 3 gives sortEntries[box][2]. A value
// outside the list leaves that column at 0.
std::array<int, 3> SortColumns(ui::Window& w, const MainFields& f)
{
    std::array<int, 3> columns{};
    for (std::size_t box = 0; box < kSortBoxes.size(); ++box) {
        const int entry = w.value(kSortBoxes[box]);
        if (entry >= 1 && static_cast<std::size_t>(entry) <= f.sortEntries[box].size()) {
            columns[box] = f.sortEntries[box][static_cast<std::size_t>(entry) - 1];
        }
    }
    return columns;
}

// Takes the number at the start of the text: "40" gives 40 and "35 lines" gives 35. Text without a
// leading number, or a number too large for an int, leaves the result at 0.
int ItemsPerPage(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    int items = 0;
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), items);
    return items;
}

// Must run before PublishList or ExportCsv, which see only f.run and not the controls. The
// signatures option is not set here, because ColumnDialog is given it directly.
void StoreListOptions(ui::Window& w, MainFields& f)
{
    ListOptions& o = f.run.options;
    o.pageBreaks = w.checked("PAGEBREAKS");
    o.defaultStyle = w.checked("DEFAULTSTYLE");
    o.breakOnFirstKey = w.checked("PAGEBREAKKEY");
    for (std::size_t key = 0; key < kHeadingBoxes.size(); ++key) {
        o.headings[key] = w.checked(kHeadingBoxes[key]);
    }
    o.caption = w.text("CAPTION");
    o.itemsPerPage = ItemsPerPage(w.text("ITEMSPERPAGE"));
    f.run.sortColumns = SortColumns(w, f);
}

void Browse(ui::Window& w, MainFields& f)
{
    std::string path = platform::files::CurrentFolder();
    // A cancelled dialog or a file that does not exist leaves the present series and its texts
    // untouched.
    if (!ui::FileDialog("Select a Keelmark File", path, "Keelmark Files (*.BLW)|*.BLW *.blw|All Files (*.*)|*",
                        ui::kOpenFile) ||
        !platform::files::FileExists(path)) {
        return;
    }
    // The box gets a display form of the path, while run.seriesFile keeps the full one. The text
    // in the box must therefore not be used as a path unless the user typed it.
    w.setText("SERIES", LastShown(path, 60));
    f.run.seriesFile = path;
    f.shownSeries = w.text("SERIES");
    ReadSeries(w, f);
}

void PickRecent(ui::Window& w, MainFields& f)
{
    // A text typed into the box is not one of the recent series.
    const int entry = w.value("SERIES");
    // The entry number alone is not enough, as it is the text that shows whether the box still
    // holds that recent series. Entry 1 stands for recentPaths[0].
    if (entry < 1 || static_cast<std::size_t>(entry) > f.recentPaths.size() ||
        w.text("SERIES") != RecentDisplayText(f.recentPaths[static_cast<std::size_t>(entry) - 1])) {
        return;
    }
    f.run.seriesFile = f.recentPaths[static_cast<std::size_t>(entry) - 1];
    f.shownSeries = w.text("SERIES");
    ReadSeries(w, f);
}

enum class BoxSeries { AsRead, ReadNow, Missing };

// A path typed into the series box names the series that Reload reads and that the lists are
// written from, in place of the one read before: it is read now. When the typed file does not exist
// the user is told, the box keeps the text, and nothing is written from a series it does not show.
BoxSeries TakeTypedSeries(ui::Window& w, MainFields& f)
{
    const std::string typed = w.text("SERIES");
    // An unchanged text means that run.seriesFile still holds, even where the box shows only a
    // display form that could not be opened as a path.
    if (typed == f.shownSeries) {
        return BoxSeries::AsRead;
    }
    const std::string path = Trimmed(typed);
    if (path.empty() || !platform::files::FileExists(path)) {
        ui::MessageBox("Could not find the series file " + path, "KMCList Error");
        return BoxSeries::Missing;
    }
    f.run.seriesFile = path;
    // The text is kept untrimmed, just as the box shows it. Storing the trimmed path would make a
    // text with spaces around it look newly typed at each command and be read again.
    f.shownSeries = typed;
    ReadSeries(w, f);
    return BoxSeries::ReadNow;
}

void OpenMainDialog(ui::Window& w, MainFields& f)
{
    std::vector<std::string> items;
    for (int n = 20; n <= 50; ++n) {
        items.push_back(std::to_string(n));
    }
    w.setItems("ITEMSPERPAGE", items);
    w.setText("ITEMSPERPAGE", "40");
    w.setTip("BROWSE", "Browse for a Keelmark file to use");
    w.setTip("RELOAD", "Reload the current Keelmark File");
    w.setTip("PUBLISH", "This will publish the Competitor list to your default browser");
    LoadPickList(w, f);
    // ReadSeries is left out when there is no file, so the model stays empty and the sort boxes
    // are not filled.
    if (platform::files::FileExists(f.run.seriesFile)) {
        ReadSeries(w, f);
        return;
    }
    w.setText("EVENT", "File Not Found");
    w.setText("VENUE", "File Not Found");
    w.setText("TITLE", "The File has been deleted or renamed");
}

// The commands that read or write the series first take a path typed into the series box.
bool OnTheShownSeries(const std::string& control)
{
    return control == "RELOAD" || control == "PUBLISH" || control == "CSVEXPORT" || control == "COLUMNS";
}

void Command(ui::Window& w, MainFields& f, const std::string& control)
{
    if (OnTheShownSeries(control)) {
        const BoxSeries series = TakeTypedSeries(w, f);
        // A missing file stops each of these commands. A typed path has just been read by
        // TakeTypedSeries, so Reload ends here rather than read the same file twice.
        if (series == BoxSeries::Missing || (series == BoxSeries::ReadNow && control == "RELOAD")) {
            return;
        }
    }
    if (control == "BROWSE") {
        Browse(w, f);
    } else if (control == "RELOAD") {
        ReadSeries(w, f);
    } else if (control == "SERIES") {
        PickRecent(w, f);
    } else if (control == "PUBLISH") {
        StoreListOptions(w, f);
        const bool reread = PublishList(f.run);
        // Publishing may have replaced the model, so the texts, the count and the sort boxes have
        // to be brought in line with it.
        if (reread) {
            ShowSeries(w, f);
        }
    } else if (control == "CSVEXPORT") {
        StoreListOptions(w, f);
        ExportCsv(f.run);
    } else if (control == "TALLYLIST") {
        ui::MessageBox("This will use a Tally List Preset", "Tally Preset");
    } else if (control == "SIGNONOFF") {
        ui::MessageBox("This will use a Sign out/In Preset", "Sign out/in Preset");
    } else if (control == "COLUMNS") {
        ColumnDialog(f.run.model, f.run.options.signatures);
    }
}

} // namespace

// Sets up the fields that stay the same for the whole run, then handles events until accept
// returns none. The fields are declared outside the loop because the commands build on what
// earlier ones left there.
void MainDialog(const StartOptions& start)
{
    MainFields f;
    f.start = start;
    f.run.programFolder = start.programFolder;
    f.run.settings = KeelmarkSettingsStore(start.stick, start.programFolder).path();
    ui::Window w("KmcMain");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case ui::EventKind::OpenWindow:
            OpenMainDialog(w, f);
            break;
        case ui::EventKind::Accepted:
            Command(w, f, ev.control);
            break;
        default:
            break;
        }
    }
}

} // namespace kmclist
