/*
 * Runs the races of a series through a spreadsheet template: it copies the template beside the
 * series, writes the fleet's data into the copy and turns the sheet's answers into records for the
 * main program. build comes first; it opens the copy, loads the "Config" rows and goes on to fill,
 * which can then be called again on the open workbook. The Config rows are worked through in sheet
 * order and decide both what is written and where the answers lie. readBack and ranks rely on the
 * places remembered during that pass, so they have nothing to read before it.
 */
#include "kmhelper/workbook_exchange.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "helperlink/series_lines.h"
#include "kmhelper/workbook_copies.h"
#include "kmhelper/workbook_locks.h"

namespace kmhelper {
namespace {

// The last row readBack and ranks look at, which bounds their walk when no zero id ends the list.
constexpr int kLastSheetRow = 200;

// Rounds halves away from zero before formatting, since to_chars alone takes an exact half to the
// even digit: 2.5 without decimals gives "3" here, not "2". The decimal sign is a point whatever
// the locale.
std::string Fixed(double value, int decimals)
{
    char text[64];
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// Reads the number at the start of the text and ignores what follows it, so "12A" gives 12.
// Leading blanks are skipped by hand because from_chars does not accept them; a text that starts
// with no number gives 0.
double Number(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    double value = 0;
    if (first != std::string::npos) {
        std::from_chars(text.data() + first, text.data() + text.size(), value);
    }
    return value;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string Lower(std::string text)
{
    // The characters go in as unsigned char because tolower is undefined for negative values,
    // which accented letters can have as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "C5": column "C", row 5; a value without digits gives row 0.
SheetPlace PlaceOf(const std::string& value)
{
    const std::string v = Trimmed(value);
    std::size_t digits = v.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(v[digits - 1])) != 0) {
        --digits;
    }
    SheetPlace place;
    place.column = v.substr(0, digits);
    place.row = static_cast<int>(Number(v.substr(digits)));
    return place;
}

// Handles go into the records and the id cells with a blank in front; Number skips it when such a
// text is read again.
std::string Handle(std::int32_t handle)
{
    return " " + std::to_string(handle);
}

// A "Config" entry whose place in the sheet could not be written or read.
std::string EntryError(const std::string& name, const std::string& column, int row)
{
    return "Error processing " + name + " at Col " + column + ", Row " + std::to_string(row);
}

} // namespace

// Tells the rating system from the size of the number and returns the rating as a time factor:
// 1100 is over 400, so "PY" and 0.909; 104 is over 40, so "VY" and 0.962; 0.95 is "TCF" and comes
// back as it was written. The system is stored in the caller's variable on every call, also when
// the caller has no use for the text.
std::string CONVERTT(const std::string& rating, std::string& ratingSystem)
{
    const double v = Number(rating);
    if (v > 400) {
        ratingSystem = "PY";
        return Fixed(1000 / v, 3);
    }
    if (v > 40) {
        ratingSystem = "VY";
        return Fixed(100 / v, 3);
    }
    ratingSystem = "TCF";
    return rating;
}

// Makes a sort key whose text order is the number order, by padding the whole part to seven
// digits: 9 gives "0000009" and 12.5 gives "0000012500", where plain text would put 12.5 first.
// Blank, zero, negative and non-numeric texts come back only trimmed.
std::string CVTIFNUM(const std::string& text)
{
    const std::string t = Trimmed(text);
    if (t.empty()) {
        return "";
    }
    if (Number(t) <= 0) {
        return t;
    }
    const auto point = t.find('.');
    if (point != std::string::npos) {
        std::string whole = std::string(7, '0') + t.substr(0, point);
        std::string fraction = t.substr(point + 1, 3);
        fraction.resize(3, '0');
        return whole.substr(whole.size() - 7) + fraction;
    }
    // The leading digits as the number, the rest of the text after them ("12A" gives "0000012A").
    std::size_t digits = 0;
    while (digits < t.size() && std::isdigit(static_cast<unsigned char>(t[digits])) != 0) {
        ++digits;
    }
    std::string number = std::string(7, '0') + t.substr(0, digits);
    return number.substr(number.size() - 7) + t.substr(digits);
}

// The way back from CONVERTT. The sheet may answer "PY" with a factor or with the number itself:
// 0.909 gives "1100", 1085 stays "1085", and anything from 10 to 300, or not above zero, is
// neither and gives no rating. "VY" is always taken as a factor, so 0.962 gives "104.0". Other
// systems keep three decimals up to 300 and none above.
std::optional<std::string> RatingFromSheet(double v, const std::string& ratingSystem)
{
    if (ratingSystem == "PY") {
        if (v > 0 && v < 10) {
            return Fixed(1000 / v, 0);
        }
        if (v > 300) {
            return Fixed(v, 0);
        }
        return std::nullopt;
    }
    if (ratingSystem == "VY") {
        if (v <= 0) {
            return std::nullopt;
        }
        return Fixed(100 / v, 1);
    }
    return v <= 300 ? Fixed(v, 3) : Fixed(v, 0);
}

std::string WorkbookPathFor(const std::string& seriesFile)
{
    const std::filesystem::path series(seriesFile);
    const std::filesystem::path folder = series.parent_path();
    const std::string stem = series.stem().string();
    std::filesystem::path path = folder / (stem + ".xls");
    // A name is taken by anything under it: a link too, even one that leads nowhere (a copy made
    // through it would land wherever it leads). In a folder that cannot be looked into, the copy
    // itself fails and says so.
    const auto taken = [](const std::filesystem::path& name) {
        std::error_code error;
        // symlink_status looks at the name itself, where status would follow a link and report a
        // dangling one as not found.
        const auto type = std::filesystem::symlink_status(name, error).type();
        // A name that cannot be examined has type none and counts as free; if it counted as taken,
        // the numbering loop below would not end in a closed folder.
        return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
    };
    // For a series "Spring" this tries "Spring.xls", then "Spring (2).xls", "Spring (3).xls" and
    // so on. A name whose lock is held is passed over even when no file has it.
    for (int n = 2; taken(path) || WorkbookLockHeld(path.string()); ++n) {
        path = folder / (stem + " (" + std::to_string(n) + ").xls");
    }
    return path.string();
}

WorkbookExchange::~WorkbookExchange()
{
    close();
}

// Can be called repeatedly: xl_ and workbook_ are cleared once dealt with. The spreadsheet closes
// the copy first, and only then is the file removed.
void WorkbookExchange::close()
{
    if (xl_) {
        display_.trace("XL Close ");
        xl_->CLOSE(""); // the helper's own copy: closed without saving
        xl_.reset();
    }
    // The copy holds only the template unless the user saved the sheet over it: then it stays.
    // Otherwise it goes, and the next run can take the series' own name again.
    if (!workbook_.empty()) {
        RemoveWorkbookCopy(workbook_);
        workbook_.clear();
    }
}

// Looks in the user's folder first, so a user's template wins over a shipped one of the same name.
// The ending is compared without regard to case: "Club" becomes "Club.xls", while "CLUB.XLS" stays
// as it is.
std::optional<std::string> FindTemplate(const std::string& programFolder, const std::string& userFolder,
                                        std::string name)
{
    name = Trimmed(name);
    // The length is tested first because size() - 4 would wrap around for a shorter name and make
    // substr throw.
    if (name.size() < 4 || Lower(name.substr(name.size() - 4)) != ".xls") {
        name += ".xls";
    }
    std::error_code error;
    if (!userFolder.empty()) {
        const auto own = std::filesystem::path(userFolder) / name;
        if (std::filesystem::is_regular_file(own, error)) {
            return own.string();
        }
    }
    const auto shipped = std::filesystem::path(programFolder) / "Templates" / name;
    if (std::filesystem::is_regular_file(shipped, error)) {
        return shipped.string();
    }
    return std::nullopt;
}

// Ended is returned when the run cannot go on, Waiting when the copy could not be made or the
// workbook gave nothing to work with. raceIndex is passed on to fill, which may move it forward.
WorkbookExchange::Result WorkbookExchange::build(HelperTables& t, const std::string& seriesFile,
                                                 const std::string& templ, int& raceIndex)
{
    std::error_code error;
    if (!std::filesystem::exists(templ, error)) {
        display_.message("Unable to Find " + templ + " - Please check you have installed it correctly.",
                         "KMHelper - Error");
        return Result::Ended;
    }
    // An earlier workbook goes before the new name is chosen, so that its name can be used again.
    close();
    // Never over a workbook that is already there: the copy takes a free name. Only a copy made
    // here is remembered, and so removed at the end.
    const std::string workbook = WorkbookPathFor(seriesFile);
    ClearLeftWorkbookLock(workbook); // one that a running Calc holds gave the name up above
    display_.trace("About to Copy " + templ + " to " + workbook);
    if (!MakeWorkbookCopy(templ, workbook)) {
        display_.trace("FileCopy Error");
        display_.message("Unable to Copy Template to " + workbook, "KMHelper - Warning ");
        return Result::Waiting;
    }
    // Remembered and noted before the spreadsheet starts, so that close() removes the copy even
    // when INIT or OPEN fails, and its stamp is that of the file as made.
    workbook_ = workbook;
    NoteWorkbookCopy(workbook_);
    xl_ = std::make_unique<CXL>();
    if (!xl_->INIT(programFolder_)) {
        display_.trace("Error  " + xl_->error());
        if (!xl_->startGivenUp()) { // given up for a main program that has gone or is closing
            display_.message(std::string(kNoSpreadsheetMessage) + "\r\n" + xl_->error(), "KMHelper - Error");
        }
        xl_.reset();
        return Result::Ended;
    }
    if (TakeHeadlessNotice()) {
        display_.message(kHeadlessSpreadsheetMessage, "KMHelper");
    }
    display_.trace("XL Open About to open " + workbook_);
    // A workbook that cannot be opened or read ends the run, with the spreadsheet's reason: going
    // on would step through the races writing nothing.
    if (!xl_->OPEN(workbook_) || !xl_->SELECTWS("Config") || !xl_->GETUSED(config_)) {
        display_.trace("XL Open failed: " + xl_->error());
        display_.message("No Data found in Config Worksheet\r\n" + xl_->error(), "KMHelper Error");
        return Result::Ended;
    }
    display_.trace("XL Open Done");
    if (config_.empty()) {
        display_.message("No Data found in Config Worksheet", "KMHelper Error");
        return Result::Waiting;
    }
    return fill(t, raceIndex);
}

// Fills order_ with positions in t.rows, which must keep their places while order_ is in use. Rows
// whose "exclude" is neither blank nor "0" are left out, and so appear in no column and in no
// count taken through order_. The sort is stable: equal keys keep the reply order.
void WorkbookExchange::sortBy(HelperTables& t, const std::string& property)
{
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (std::size_t k = 0; k < t.rows.size(); ++k) {
        const std::string exclude = Trimmed(t.property(t.rows[k], "exclude"));
        if (exclude.empty() || exclude == "0") {
            keys.emplace_back(CVTIFNUM(t.property(t.rows[k], property)), k);
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    order_.clear();
    for (const auto& key : keys) {
        order_.push_back(key.second);
    }
}

// Translates a lowercased Config name into the row's property; a name without a case of its own is
// taken as the property name. With rating conversion on, the rating cases also set ratingSystem_,
// which readBack later uses to turn the sheet's answers back.
std::string WorkbookExchange::cellText(HelperTables& t, const CompetitorRow& row, const std::string& name)
{
    const auto p = [&](const char* property) { return t.property(row, property); };
    if (name == "resultcode") {
        // A competitor without a code gets a single blank rather than an empty text.
        return p("rcod").empty() ? " " : p("rcod");
    }
    if (name == "sailnofull") {
        return p("nat") + " " + p("sailno");
    }
    if (name == "finish" || name == "finishtime") {
        return p("rft");
    }
    if (name == "start" || name == "starttime") {
        return p("rst");
    }
    if (name == "ownername" || name == "helmname") {
        return p("helmname");
    }
    if (name == "crew") {
        return p("crewname");
    }
    if (name == "position") {
        return p("rpos");
    }
    if (name == "points") {
        return p("rpts");
    }
    if (name == "bcr") {
        return p("rrwin");
    }
    if (name == "laps") {
        return p("rlps");
    }
    if (name == "elapsed" || name == "elapsedtime") {
        const std::string code = Trimmed(p("rcod"));
        // A time is shown only without a result code or with "SCP"; any other code leaves the cell
        // empty even when the row has a time.
        return code.empty() || code == "SCP" ? p("rele") : "";
    }
    if (name == "rating" || name == "handicap") {
        return ratingConvert_ ? CONVERTT(p("rating"), ratingSystem_) : p("rating");
    }
    if (name == "racerating" || name == "racehandicap") {
        if (!ratingConvert_) {
            return p("rrat");
        }
        const double v = Number(p("rrat"));
        // Called only for the rating system it sets; the factor is worked out below from v, which
        // is over 400 or over 40 there and so never zero.
        CONVERTT(p("rrat"), ratingSystem_);
        if (ratingSystem_ == "PY") {
            return Fixed(1000 / v, 3);
        }
        if (ratingSystem_ == "VY") {
            return Fixed(100 / v, 3);
        }
        return p("rrat");
    }
    if (name == "id") {
        return Handle(row.handle);
    }
    if (name == "dart") {
        return p("notes");
    }
    return t.property(row, name);
}

// Writes one column downwards from the place, in the order of order_. The columns of a sheet line
// up only while the same rows are skipped in each, so Config entries that set "omit" have to stand
// before the columns they should affect.
bool WorkbookExchange::writeColumn(HelperTables& t, const SheetPlace& place, const std::string& name)
{
    // Counts written rows only, so a skipped competitor leaves no gap: from C5, with the second of
    // three omitted, the cells are C5 and C6.
    int written = 0;
    for (const std::size_t k : order_) {
        CompetitorRow& row = t.rows[k];
        if (t.property(row, "omit") == "Y") {
            continue;
        }
        if (name == "resultcode" && !version_.empty() && version_[0] == 'C' &&
            std::find(seen_.begin(), seen_.end(), row.handle) == seen_.end()) {
            // A competitor joins the sheet at its first race with a code other than DNC.
            if (Trimmed(t.property(row, "rcod")) == "DNC") {
                t.rows[k].properties[t.column("omit")] = "Y";
                continue;
            }
            // Once noted here, a competitor stays in the sheet in later races even with DNC, and
            // readBack no longer clears its rating.
            seen_.push_back(row.handle);
        }
        if (name == "elapsed" || name == "elapsedtime") {
            std::string elapsed = t.property(row, "rele");
            // "45:10" becomes "0:45:10", so that it cannot be taken for 45 hours and 10 minutes.
            // The row keeps the new text, whose two colons stop it from being extended again on a
            // later pass.
            if (std::count(elapsed.begin(), elapsed.end(), ':') == 1) {
                row.properties[t.column("rele")] = "0:" + elapsed;
            }
        }
        // A value without a row number fails at the first row to be written; with no rows left to
        // write it passes.
        if (place.row <= 0 ||
            !xl_->STOREVAL(CellReference(place.column, place.row + written), cellText(t, row, name))) {
            return false;
        }
        ++written;
    }
    return true;
}

// Handles one Config entry, whose value is a place for some names and a setting for others. False
// means that a cell could not be written; `stop` ends the filling for a reason already told to the
// user. Names that are not known are passed over, so the sheet may hold headings.
bool WorkbookExchange::processEntry(HelperTables& t, const std::string& name, const std::string& value, int& raceIndex,
                                    bool& stop)
{
    static const std::vector<std::string> kColumns = {
        "resultcode",  "sailnofull",   "sailno",   "nat",          "boat",         "class",     "fleet",
        "division",    "exclude",      "rank",     "helmagegroup", "crewagegroup", "helmsex",   "crewsex",
        "notes",       "privatenotes", "finish",   "finishtime",   "start",        "starttime", "ownername",
        "helmname",    "crew",         "position", "points",       "bcr",          "laps",      "elapsed",
        "elapsedtime", "rating",       "handicap", "racerating",   "racehandicap"};
    const SheetPlace place = PlaceOf(value);
    const auto one = [&](const std::string& text) {
        return place.row > 0 && xl_->STOREVAL(CellReference(place.column, place.row), text);
    };
    const std::string setting = Lower(Trimmed(value));
    if (name == "version") {
        version_ = Trimmed(value);
        display_.trace("Version " + value);
        // Sorting again here replaces the order by corrected time that fill set up, and holds for
        // the entries after this one.
        if (finalVersion()) {
            sortBy(t, "rank");
        }
    } else if (std::find(kColumns.begin(), kColumns.end(), name) != kColumns.end()) {
        return writeColumn(t, place, name);
    } else if (name == "finishers") {
        int count = 0;
        // Counts from the head of the order and stops at the first row that is no finisher: two
        // finishers, a DNF and another finisher give 2. "SCP" counts even without an elapsed time.
        for (const std::size_t k : order_) {
            const CompetitorRow& row = t.rows[k];
            if (t.property(row, "omit") == "Y") {
                continue;
            }
            const std::string code = Trimmed(t.property(row, "rcod"));
            if (code != "SCP" && (code != "" || Trimmed(t.property(row, "rele")).empty())) {
                break;
            }
            ++count;
        }
        return one(" " + std::to_string(count));
    } else if (name == "id") {
        // Kept as well as written: readBack and ranks walk down from this cell to learn which
        // competitor each row belongs to.
        id_ = place;
        return writeColumn(t, place, name);
    } else if (name == "event" || name == "venue") {
        return one(name == "event" ? t.eventTitle : t.venue);
    } else if (name == "raceno" || name == "race") {
        return one(" " + std::to_string(raceIndex));
    } else if (name == "dart") {
        if (raceIndex == 1) {
            if (!writeColumn(t, place, name)) {
                return false;
            }
            // This is the caller's variable too, so the entries after this one and the later
            // readBack work with the last sailed race.
            raceIndex = t.lastSailed; // the series is taken in one step
            display_.race(raceIndex);
        }
    } else if (name == "*newrating") {
        // Names with a star mark cells where the sheet puts its answers: nothing is written there
        // now, only the place is kept for reading after the calculation.
        newRating_ = place;
    } else if (name == "*dart") {
        dart_ = place;
    } else if (name == "*newrank") {
        newRank_ = place;
    } else if (name == "*privatenotes") {
        privateNotes_ = place;
    } else if (name == "filtervalue") {
        const std::string filter = Trimmed(value);
        // Sets "omit" afresh for each row, so marks made by earlier entries are lost and
        // "filtervalue" belongs before "omitdnc", which only adds marks. The class has to contain
        // the filter text, with the same case; a blank filter lets every row in.
        for (CompetitorRow& row : t.rows) {
            const bool in = filter.empty() || t.property(row, "class").find(filter) != std::string::npos;
            row.properties[t.column("omit")] = in ? "N" : "Y";
        }
    } else if (name == "ratingconvert") {
        ratingConvert_ = setting == "yes" || setting == "on";
    } else if (name == "omitdnc") {
        if (setting == "on" || setting == "yes") {
            for (CompetitorRow& row : t.rows) {
                if (Lower(Trimmed(t.property(row, "rcod"))) == "dnc") {
                    row.properties[t.column("omit")] = "Y";
                }
            }
        }
    } else if (name == "sheetsize") {
        // The comparison is with all rows of the fleet, the omitted and excluded ones included.
        if (Number(value) < static_cast<double>(t.rows.size())) {
            display_.message("Worksheet Size is too small\r\nSize = " + Trimmed(value) +
                                 "\r\nCompetitors = " + std::to_string(t.rows.size()),
                             "Use Larger Template");
            stop = true;
        }
    }
    return true;
}

// After a spreadsheet call failed: whether the spreadsheet itself has stopped (its program or the
// bridge to it died), told to the user with the reason then. A spreadsheet that still answers
// failed at one place only, which the caller names.
bool WorkbookExchange::stoppedWhile(const std::string& during)
{
    // Taken before the next call to the spreadsheet, so that the message gives the reason of the
    // call that failed.
    const std::string reason = xl_->error();
    if (!xl_->sheets().empty()) {
        return false;
    }
    // Keeps stoppedWhileShown from telling the user a second time.
    stopped_ = true;
    display_.trace("XL stopped: " + reason);
    display_.message("The spreadsheet stopped while " + during + ": " + reason +
                         "\r\nKMHelper ends here; nothing more was sent to Keelmark.",
                     "KMHelper - Error");
    return true;
}

// For the time between fillings, when no call fails that would show that the spreadsheet has gone.
// True only when the stop is found and told here.
bool WorkbookExchange::stoppedWhileShown(int raceIndex)
{
    if (!xl_ || stopped_ || xl_->alive()) {
        return false;
    }
    return stoppedWhile("race " + std::to_string(raceIndex) + " was shown");
}

// Reads one of the sheet's answers, the one at the place in the row. One that cannot be read is
// told, and none read so far is sent: the main program would rescore on part of a race's ratings.
bool WorkbookExchange::answerAt(const std::string& during, const std::string& name, const SheetPlace& place, int row,
                                double& value)
{
    if (xl_->READNUME(CellReference(place.column, row), value)) {
        return true;
    }
    if (!stoppedWhile(during)) {
        display_.message(EntryError(name, place.column, row), "KMHelper");
    }
    return false;
}

// Writes one race into the open workbook. It gives each row a corrected time, sorts by it, works
// through the Config entries and has the sheet calculated once at the end. An entry affects only
// those after it, so "version" and "ratingconvert" must come before the columns that depend on
// them.
WorkbookExchange::Result WorkbookExchange::fill(HelperTables& t, int& raceIndex)
{
    if (!xl_ || !xl_->isOpen()) {
        return Result::Waiting;
    }
    xl_->SETCALCU(kManualCalculation);
    xl_->SELECTWS("Main");
    const std::size_t rcor = t.column("rcor");
    for (CompetitorRow& row : t.rows) {
        // Sorts behind real corrected times, which puts competitors without an elapsed time last.
        std::string corrected = "9999999";
        if (!Trimmed(t.property(row, "rele")).empty()) {
            // Each conversion overwrites ratingSystem_, and the last one made during the filling
            // is what readBack goes by, so the ratings of a fleet have to be of one system.
            const double factor = Number(CONVERTT(t.property(row, "rrat"), ratingSystem_));
            const auto seconds = static_cast<long long>(std::llround(factor * static_cast<double>(row.calc.e) * 86400));
            corrected = std::to_string(seconds);
            // Padded to seven digits to sort as text: 3600 seconds at a rating of 1100 (factor
            // 0.909) give 3272, stored as "0003272".
            corrected.insert(0, corrected.size() < 7 ? 7 - corrected.size() : 0, '0');
        }
        row.properties[rcor] = corrected;
    }
    sortBy(t, "rcor");
    xl_->SCREENUP(0);
    display_.trace("No of competitors = " + std::to_string(t.rows.size()));
    for (const auto& cells : config_.cells) {
        const std::string name = cells.empty() ? "" : Lower(Trimmed(cells[0]));
        const std::string value = cells.size() > 1 ? cells[1] : "";
        if (name.empty()) {
            continue;
        }
        bool stop = false;
        if (!processEntry(t, name, value, raceIndex, stop)) {
            // Asked before the entry is blamed: when the spreadsheet itself has stopped, that has
            // been told and the run ends, otherwise the entry and its place are named.
            if (stoppedWhile("race " + std::to_string(raceIndex) + " was filled")) {
                return Result::Ended;
            }
            const SheetPlace place = PlaceOf(value);
            display_.message(EntryError(name, place.column, place.row), "KMHelper");
            return Result::Waiting;
        }
        if (stop) {
            return Result::Waiting;
        }
    }
    if (!xl_->CALCNOW() && stoppedWhile("race " + std::to_string(raceIndex) + " was calculated")) {
        return Result::Ended;
    }
    xl_->SCREENUP(1);
    return Result::Filled;
}

// Turns the sheet's answers for this race into records to send. No value means that a cell could
// not be read and nothing may be sent; an empty list means that there was nothing to read. The
// ratings that come out of race 3 are recorded for race 4.
std::optional<std::vector<std::string>> WorkbookExchange::readBack(HelperTables& t, int raceIndex)
{
    std::vector<std::string> lines;
    if (!xl_ || !xl_->isOpen() || !id_.set()) {
        return lines;
    }
    xl_->SELECTWS("Main");
    const std::string nextRace = t.raceAt(raceIndex + 1);
    std::string outside;
    const std::string during = "the new ratings of race " + std::to_string(raceIndex) + " were read";
    for (int i = id_.row; i <= kLastSheetRow; ++i) {
        double value = 0;
        if (!answerAt(during, "id", id_, i, value)) {
            return std::nullopt;
        }
        // The first id that rounds to zero ends the list, so competitors below a gap in the id
        // column are not read.
        if (std::lround(value) == 0) {
            break;
        }
        const auto handle = static_cast<std::int32_t>(std::lround(value));
        double rating = 0;
        if (newRating_.set()) {
            if (!answerAt(during, "*newrating", newRating_, i, rating)) {
                return std::nullopt;
            }
            // The three decimals are rounded from the single precision value, so dropping the cast
            // could change the last digit sent.
            rating = static_cast<double>(static_cast<float>(rating));
            display_.trace("rrat = " + Fixed(rating, 3) + " Rating system = " + ratingSystem_);
            if (const auto text = RatingFromSheet(rating, ratingSystem_)) {
                lines.push_back(helperlink::RecordMessage("rrat", *text, Handle(handle), nextRace));
                // After the last sailed race the rating is also recorded for the competitor
                // itself, with 0 in place of a race.
                if (raceIndex == t.lastSailed) {
                    lines.push_back(helperlink::RecordMessage("compnewrating", *text, Handle(handle), " 0"));
                }
            } else {
                // Gathered here and told in one message after the loop, while the other ratings
                // are still sent: with "PY", an answer of 57 for competitor 12 adds "12 (57.000)".
                outside += (outside.empty() ? "" : ", ") + std::to_string(handle) + " (" + Fixed(rating, 3) + ")";
            }
        }
        // The row keeps the figure as the sheet gave it, not the converted text that is sent. An
        // id that belongs to no row of the fleet is passed over here.
        if (CompetitorRow* row = t.rowOf(handle)) {
            row->properties[t.column("rrat")] = Fixed(rating, 3);
        }
        double dart = 0;
        if (dart_.set()) {
            if (!answerAt(during, "*dart", dart_, i, dart)) {
                return std::nullopt;
            }
            // Zero stands for no new figure, and nothing is sent for it.
            if (dart != 0) {
                lines.push_back(helperlink::RecordMessage("compnewrating", Fixed(dart, 0), Handle(handle), " 0"));
            }
        }
        double notes = 0;
        if (privateNotes_.set()) {
            if (!answerAt(during, "*privatenotes", privateNotes_, i, notes)) {
                return std::nullopt;
            }
            std::string text = Fixed(notes, 0);
            // A whole number goes without decimals, any other with three: 12 gives "12" and 12.25
            // gives "12.250". The tolerance lets tiny calculation errors pass as whole.
            if (std::abs(notes - std::round(notes)) > 1e-9) {
                text = Fixed(notes, 3);
            }
            lines.push_back(helperlink::RecordMessage("compprivatenotes", " " + text, Handle(handle), "0"));
        }
    }
    if (!outside.empty()) {
        display_.message("New ratings outside the range of rating system " + ratingSystem_ +
                             " were not sent for competitors " + outside,
                         "KMHelper");
    }
    // With such a version, competitors that have not yet joined the sheet get a blank rating for
    // the next race, so that no earlier one stands there.
    if (newRating_.set() && !version_.empty() && version_[0] == 'C') {
        for (const CompetitorRow& row : t.rows) {
            if (std::find(seen_.begin(), seen_.end(), row.handle) == seen_.end()) {
                display_.trace("**Clear " + std::to_string(row.handle));
                lines.push_back(helperlink::RecordMessage("rrat", "", Handle(row.handle), nextRace));
            }
        }
    }
    return lines;
}

// Walks the id column as readBack does and records each competitor's new rank as a whole number.
// Here too an empty list means no place to read from, and no value means a failed reading, after
// which the ranks already read are dropped.
std::optional<std::vector<std::string>> WorkbookExchange::ranks()
{
    std::vector<std::string> lines;
    if (!xl_ || !xl_->isOpen() || !id_.set() || !newRank_.set()) {
        return lines;
    }
    xl_->SELECTWS("Main");
    const std::string during = "the new ranks were read";
    for (int i = id_.row; i <= kLastSheetRow; ++i) {
        double value = 0;
        if (!answerAt(during, "id", id_, i, value)) {
            return std::nullopt;
        }
        if (std::lround(value) == 0) {
            break;
        }
        double rank = 0;
        if (!answerAt(during, "*newrank", newRank_, i, rank)) {
            return std::nullopt;
        }
        lines.push_back(helperlink::RecordMessage("comprank", Fixed(rank, 0),
                                                  Handle(static_cast<std::int32_t>(std::lround(value))), " 0"));
    }
    return lines;
}

} // namespace kmhelper
