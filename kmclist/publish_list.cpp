/*
 * Reads the series for the lists and writes them as a page or a CSV file. Both writers fill the
 * sort keys from the model and the chosen columns, then build the lines and hand them to
 * WriteLineFile. Both refuse a target that is a series file, once before writing and again when
 * WriteLineFile reports that it kept the target. Only publishing checks whether the series file
 * has changed since it was read, and it tells its caller when the model was replaced.
 */
#include "kmclist/publish_list.h"

#include <cctype>
#include <string_view>

#include "kmclist/csv_list.h"
#include "kmclist/file_changed.h"
#include "kmclist/line_file.h"
#include "kmclist/list_style.h"
#include "kmclist/series_reader.h"
#include "kmclist/sort_order.h"
#include "kmclist/text.h"
#include "platform/files/codepage.h"
#include "platform/files/file_error.h"
#include "platform/files/file_system.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"

namespace kmclist {
namespace {

constexpr const char* kErrorCaption = "KMCList Error";

void Tell(const std::vector<Notice>& notices)
{
    for (const Notice& notice : notices) {
        platform::ui::MessageBox(notice.text, notice.caption);
    }
}

void TellWriteFailure(const std::string& path, const platform::files::FileError& error)
{
    platform::ui::MessageBox("Could not write " + path + ": " + error.reason(), kErrorCaption);
}

void TellRefusedAsSeriesFile(const std::string& path, const std::string& advice)
{
    platform::ui::MessageBox(path + " is a series file: the competitor list is never written over a series. " + advice,
                             kErrorCaption);
}

// A list never takes a series file's place (IsSeriesFile): when `path` is one, the user is told so
// and true is returned; nothing is written. WriteLineFile looks again as the list takes its place.
bool RefusedAsSeriesFile(const std::string& path, const std::string& advice)
{
    if (!IsSeriesFile(path)) {
        return false;
    }
    TellRefusedAsSeriesFile(path, advice);
    return true;
}

// A file name or path as a URL's path: its UTF-8 bytes, those that a URL may not hold as they are
// written as "%XX".
std::string UrlPath(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url;
    // The byte is made unsigned first: a negative char is not allowed in isalnum and would give a
    // wrong index into kHex.
    for (const char c : platform::files::NameToSystem(path)) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::string_view("-._~/").find(c) != std::string_view::npos) {
            url += c;
        } else {
            // The high four bits give the first digit and the low four the second: a space, byte
            // 32, becomes "%20".
            url += {'%', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return url;
}

} // namespace

std::string PageBurgee(const std::string& burgee, const std::string& seriesFile)
{
    const auto seriesSlash = seriesFile.find_last_of('/');
    const std::string folder = seriesSlash == std::string::npos ? std::string() : seriesFile.substr(0, seriesSlash + 1);
    // Both kinds of slash count, so that a path from another system still yields its file name:
    // "C:\flags\club.png" gives "club.png".
    const auto slash = burgee.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? burgee : burgee.substr(slash + 1);
    if (Trimmed(name).empty()) {
        return {};
    }
    // The page is written into this same folder, so the name alone serves as a relative address.
    if (platform::files::FileExists(folder + name)) {
        return UrlPath(name);
    }
    // Only a path from the root can be made into a file address; any other path that was not
    // matched above gives a blank.
    if (burgee.starts_with('/') && platform::files::FileExists(burgee)) {
        return "file://" + UrlPath(burgee);
    }
    return {};
}

// The notices are returned rather than shown, so the caller decides when to show them. One reading
// can give several, and the model is replaced even when the file could not be read.
std::vector<Notice> ReadListSeries(ListRun& run)
{
    std::vector<Notice> notices;
    const ReadOutcome outcome = ReadSeriesFile(run.seriesFile, run.model);
    if (!outcome.problem.empty()) {
        notices.push_back({"Could not read " + run.seriesFile + ": " + outcome.problem, kErrorCaption});
    }
    if (!outcome.notRead.empty()) {
        notices.push_back({run.seriesFile + ": " + outcome.notRead, "KMCList"});
    }
    if (run.model.droppedColumns != 0) {
        notices.push_back({"The series publishes " + std::to_string(run.model.columns.size()) +
                               " columns; the competitor list can show only the first " + std::to_string(kListColumns) +
                               " of them.",
                           "KMCList"});
    }
    return notices;
}

std::string PagePath(const std::string& seriesFile)
{
    const auto slash = seriesFile.find_last_of('/');
    return (slash == std::string::npos ? std::string() : seriesFile.substr(0, slash + 1)) + "Competitors.htm";
}

bool PublishList(ListRun& run)
{
    bool reread = false;
    // Any difference counts, not just a later time, so an older copy put in the file's place is
    // noticed too. The question is asked only when the stamps differ. After a refusal the model
    // keeps its old stamp, so the next publishing asks again.
    if (FileDateStamp(run.seriesFile) != run.model.stamp && AskReloadChangedFile()) {
        Tell(ReadListSeries(run));
        reread = true;
    }
    // Has to follow the reading above, which replaces the whole model and with it any sort keys
    // filled before.
    const SortState state = FillSortKeys(run.model, run.sortColumns);
    std::vector<Notice> notices;
    const platform::store::IniStore settings(run.settings, {.readOnly = true, .userOnly = true});
    const std::string stylesFolder = ReadStylesPath(settings, notices);
    Tell(notices);
    const std::vector<std::string> styleLines =
        StyleLines(run.model.styleName, stylesFolder, run.programFolder, run.options.defaultStyle, run.model.listFace);
    // The burgees as the page beside the series file finds them.
    CompetitorModel shown = run.model;
    // Only the copy is changed. run.model keeps the paths as they were read, so a later publishing
    // can look for the pictures afresh.
    shown.eventBurgee = PageBurgee(run.model.eventBurgee, run.seriesFile);
    shown.venueBurgee = PageBurgee(run.model.venueBurgee, run.seriesFile);
    const std::vector<std::string> page = CompetitorListPage(shown, state, run.options, styleLines, run.parity);
    const std::string path = PagePath(run.seriesFile);
    const std::string advice = "Rename or move it, and publish again.";
    if (RefusedAsSeriesFile(path, advice)) {
        return reread;
    }
    if (const auto error = WriteLineFile(path, page, LineFileKind::Page); error.failed()) {
        // This code means that WriteLineFile found a series file at the path although the check
        // above had not, so the user gets the same refusal and not a general write error.
        if (error.code == platform::files::kTargetKept) {
            TellRefusedAsSeriesFile(path, advice);
        } else {
            TellWriteFailure(path, error);
        }
        return reread;
    }
    // The page is already written here, so a failure to open it is only told to the user.
    if (!platform::shell::OpenWithDesktop(path)) {
        platform::ui::MessageBox("No web browser could be opened to show " + path, kErrorCaption);
    }
    return reread;
}

void ExportCsv(ListRun& run)
{
    std::string path = platform::files::CurrentFolder();
    const std::string advice = "Choose another file name.";
    // A series file chosen is refused, also one found at the name as the list takes its place, and
    // the name asked for again.
    for (;;) {
        // Cancelling is the way out without writing. The path is handed in again on each round,
        // with the refused name still in it.
        if (!platform::ui::FileDialog("Select Name of CSV File", path, "csv|*.csv", platform::ui::kSaveFile)) {
            return;
        }
        const auto slash = path.find_last_of('/');
        // The search starts at the last slash so that a dot in a folder's name does not count:
        // "/lists.old/club" becomes "/lists.old/club.csv", while "club.txt" keeps its ending.
        if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) {
            path += ".csv";
        }
        // Checked after the ending is added, because that is the name the list would be written
        // to.
        if (RefusedAsSeriesFile(path, advice)) {
            continue;
        }
        const SortState state = FillSortKeys(run.model, run.sortColumns);
        const auto error = WriteLineFile(path, CsvListLines(run.model, state), LineFileKind::Csv);
        if (error.code == platform::files::kTargetKept) {
            TellRefusedAsSeriesFile(path, advice);
            continue;
        }
        // Only a refused series file asks for another name; any other failure is told once and
        // ends the export.
        if (error.failed()) {
            TellWriteFailure(path, error);
        }
        return;
    }
}

} // namespace kmclist
