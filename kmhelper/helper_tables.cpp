/*
 * Turns the text replies about a series into the helper's tables: the texts of the event, the
 * queued boats, the races by rank, and one row per boat with its named properties and the inputs
 * of the handicap calculation. Each property name owns one column number, shared by the rows, so
 * the values of a row are found through the list of names. The order of the calls matters: the
 * queued handles decide which competitors get a row, the race handles give the ranks, and the
 * results are laid over rows and ranks already read. Times travel as text and are calculated as
 * fractions of a day.
 */
#include "kmhelper/helper_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "helperlink/series_lines.h"

namespace kmhelper {
namespace {

using helperlink::LineReader;
using helperlink::ParseRecordLine;
using helperlink::SeriesRecordLine;

// The fixed per-race columns, 1 to 11.
const char* const kRaceColumns[] = {"rrat", "srat", "rst",  "rft",  "rele", "rcod",
                                    "rpts", "rpos", "rlps", "rcor", "rrwin"};

// Leading blanks are skipped because from_chars does not accept them. Reading stops at the first
// character that does not fit, so "12 m" gives 12.
Real NumberOf(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return 0;
    }
    // Stays 0 when from_chars finds no number, as it leaves the value untouched on failure.
    Real value = 0;
    std::from_chars(text.data() + first, text.data() + text.size(), value);
    return value;
}

// Strips blanks only; tabs and other white space stay.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Every line of a reply, read to its end.
template <typename Each> void ForEachLine(const std::string& reply, Each each)
{
    LineReader reader(reply);
    while (!reader.atEnd()) {
        const std::string line = reader.next();
        if (!line.empty()) {
            each(line);
        }
    }
}

// A name without a column is dropped silently, so a new name must be added to the names first. The
// row is lengthened here because columns may have been added since it was started; it is never
// shortened.
void SetProperty(HelperTables& t, CompetitorRow& row, const std::string& name, const std::string& value)
{
    const std::size_t column = t.column(name);
    if (column != 0) {
        row.properties.resize(std::max(row.properties.size(), t.names.size()));
        row.properties[column] = value;
    }
}

} // namespace

// Entry 0 of the names is a blank placeholder, which leaves 0 free to mean that there is no such
// column.
std::size_t HelperTables::column(const std::string& name) const
{
    for (std::size_t k = 1; k < names.size(); ++k) {
        if (names[k] == name) {
            return k;
        }
    }
    return 0;
}

// Returns a reference, so the blank for an unknown name or a row still too short has to be a
// static that outlives the call.
const std::string& HelperTables::property(const CompetitorRow& row, const std::string& name) const
{
    static const std::string blank;
    const std::size_t k = column(name);
    return k != 0 && k < row.properties.size() ? row.properties[k] : blank;
}

// The pointer leads into the rows themselves: look it up again after they have been refilled. With
// two rows of one handle the first is found.
CompetitorRow* HelperTables::rowOf(std::int32_t handle)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.handle == handle; });
    return found != rows.end() ? &*found : nullptr;
}

int HelperTables::rankOf(const std::string& raceHandle) const
{
    const std::string handle = Trimmed(raceHandle);
    // A blank handle must not reach the search, where it would match a rank that has no race yet.
    if (handle.empty()) {
        return 0;
    }
    for (int rank = 1; rank <= kMaxRaces; ++rank) {
        if (raceHandles[static_cast<std::size_t>(rank)] == handle) {
            return rank;
        }
    }
    return 0;
}

std::string HelperTables::raceAt(int rank) const
{
    return rank >= 1 && rank <= kMaxRaces ? raceHandles[static_cast<std::size_t>(rank)] : std::string();
}

void ReadSeriesTexts(HelperTables& t, const std::string& reply)
{
    ForEachLine(reply, [&](const std::string& line) {
        const SeriesRecordLine record = ParseRecordLine(line);
        if (record.key == "serevent") {
            t.eventTitle = record.value;
        } else if (record.key == "servenue") {
            t.venue = record.value;
        }
    });
}

// Handles and fleets run in parallel: the fleet at a position belongs to the handle at the same
// position. The fleets start blank and are filled in by ReadCompetitors.
void ReadQueuedHandles(HelperTables& t, const std::string& reply)
{
    t.handles.clear();
    t.fleets.clear();
    LineReader reader(reply);
    while (!reader.atEnd()) {
        const std::string line = Trimmed(reader.next());
        if (line.empty()) {
            continue;
        }
        if (line == "0") {
            break;
        }
        t.handles.push_back(helperlink::WholeNumber(line));
    }
    t.fleets.assign(t.handles.size(), std::string());
}

// Builds the rows anew, with the names starting again from the fixed race columns. Selecting by
// fleet relies on the fleets noted in an earlier call: a call with "None" and no fleetField takes
// every queued boat and notes its fleet, and a later call can then pick one fleet. Returns false,
// with the error set and no rows, when there are too many properties.
bool ReadCompetitors(HelperTables& t, const std::string& reply, const std::string& fleet, std::string& error,
                     bool fleetField)
{
    t.rows.clear();
    t.names.assign(1, std::string());
    for (const char* name : kRaceColumns) {
        t.names.emplace_back(name);
    }
    std::int32_t previous = 0;
    bool failed = false;
    ForEachLine(reply, [&](const std::string& line) {
        const SeriesRecordLine record = ParseRecordLine(line);
        if (failed || record.key.rfind("comp", 0) != 0) {
            return;
        }
        // The property name is what follows "comp" in the key.
        const std::string key = record.key.substr(4);
        const std::int32_t handle = helperlink::WholeNumber(record.first);
        const auto at = std::find(t.handles.begin(), t.handles.end(), handle);
        if (at == t.handles.end()) {
            return;
        }
        const auto p = static_cast<std::size_t>(at - t.handles.begin());
        // Tested on every line, before this boat's own fleet line may have been read, hence the
        // need for the fleet noted earlier.
        if ((fleet != "None" || fleetField) && t.fleets[p] != fleet) {
            return;
        }
        // A change of handle starts a row, so the lines of one boat must stand together; a boat
        // that comes back after another gets a second row. The test for no rows starts the first
        // one even if its handle equals the initial 0.
        if (handle != previous || t.rows.empty()) {
            previous = handle;
            CompetitorRow row;
            row.handle = handle;
            t.rows.push_back(std::move(row));
            // Until results are read, the position is simply the order of arrival: 1, 2, 3.
            SetProperty(t, t.rows.back(), "rpos", std::to_string(t.rows.size()));
        }
        if (t.column(key) == 0) {
            // The size includes the blank entry 0, so exactly kMaxProperties named columns fit
            // before the next new one fails.
            if (t.names.size() > kMaxProperties) {
                error = "Fatal error - Too many Competitor properties used";
                failed = true;
                return;
            }
            t.names.push_back(key);
        }
        SetProperty(t, t.rows.back(), key, record.value);
        if (key == "fleet") {
            t.fleets[p] = record.value;
        } else if (key == "rating") {
            // The competitor's rating stands in as the race rating until a result brings its own.
            SetProperty(t, t.rows.back(), "rrat", record.value);
        }
    });
    if (failed) {
        t.rows.clear();
        return false;
    }
    // Added last, and only where no competitor line brought them, so that these columns always
    // exist.
    for (const char* name : {"position", "omit", "extreme", "newrating"}) {
        if (t.column(name) == 0) {
            t.names.emplace_back(name);
        }
    }
    for (CompetitorRow& row : t.rows) {
        // Rows finished before the last column was added are shorter; from here on each has every
        // column.
        row.properties.resize(t.names.size());
        row.calc = HandicapRow{};
        row.calc.rating = NumberOf(t.property(row, "rating"));
        row.calc.omit = t.property(row, "omit") == "Y";
    }
    return true;
}

// The race count and the last sailed race only ever grow here; nothing in this function sets them
// back.
void ReadRaces(HelperTables& t, const std::string& reply)
{
    ForEachLine(reply, [&](const std::string& line) {
        const SeriesRecordLine record = ParseRecordLine(line);
        if (record.key == "racerank") {
            const int rank = helperlink::WholeNumber(record.value);
            if (rank >= 1 && rank <= kMaxRaces) {
                t.raceCount = std::max(t.raceCount, rank);
                t.raceHandles[static_cast<std::size_t>(rank)] = Trimmed(record.second);
            }
        }
    });
    // The sailed flags name races by handle: read once every rank is known.
    ForEachLine(reply, [&](const std::string& line) {
        const SeriesRecordLine record = ParseRecordLine(line);
        if (record.key == "racesailed" && Trimmed(record.value) == "1") {
            // A handle without a rank gives 0, which leaves the maximum as it was.
            t.lastSailed = std::max(t.lastSailed, t.rankOf(record.second));
        }
    });
}

// Value lines come first and are collected; the rrset line then closes the result and names its
// boat and race. Ratings are taken from results up to the given race, times and codes only from
// the race itself.
void ReadResults(HelperTables& t, const std::string& reply, int raceIndex)
{
    for (CompetitorRow& row : t.rows) {
        row.calc.e = 0;
        row.calc.r = 0;
        row.calc.code.clear();
        for (const char* key : {"rst", "rft", "rele", "rcod", "rpts", "rpos", "rlps", "rrwin"}) {
            SetProperty(t, row, key, "");
        }
    }
    // Before the first race there is no earlier result to bring a rating, so the competitor's own
    // field is the start; a result read below can still replace it.
    if (raceIndex == 1) {
        for (CompetitorRow& row : t.rows) {
            row.calc.r = row.calc.rating;
        }
    }
    const std::string current = t.raceAt(raceIndex);
    std::map<std::string, std::string> pending; // the values of one result, by key
    ForEachLine(reply, [&](const std::string& line) {
        const SeriesRecordLine record = ParseRecordLine(line);
        if (record.key != "rrset") {
            pending[record.key] = record.value;
            return;
        }
        CompetitorRow* row = t.rowOf(helperlink::WholeNumber(record.first));
        const std::string race = Trimmed(record.second);
        if (row != nullptr) {
            const auto value = [&](const char* key) {
                const auto found = pending.find(key);
                return found != pending.end() ? found->second : std::string();
            };
            const bool hasRating = pending.count("rrat") != 0;
            // The last fitting result in the reply wins, not the highest rank. For race 3, results
            // of races 1, 2 and 5 with 0.95, 0.97 and 0.99, in that order, leave 0.97.
            if (hasRating && t.rankOf(race) <= raceIndex) {
                row->calc.r = NumberOf(value("rrat"));
            } else if (!hasRating && Trimmed(value("srat")) == "0") {
                row->calc.r = row->calc.rating;
            }
            if (hasRating && t.rankOf(race) <= raceIndex) {
                SetProperty(t, *row, "rrat", value("rrat"));
            }
            if (race == current) {
                // The race's own values, for the workbook's columns.
                for (const char* key : kRaceColumns) {
                    const std::string name = key;
                    // The rating was settled above under its own condition, and srat and rcor keep
                    // what the row holds.
                    if (name != "rrat" && name != "srat" && name != "rcor") {
                        SetProperty(t, *row, name, value(key));
                    }
                }
                if (pending.count("rele") != 0) {
                    // A time written with dots reads as one with colons; a race of several laps is
                    // rated on the time of one lap.
                    Real laps = NumberOf(value("rlps"));
                    // A missing, blank or unreadable lap count also reads as 0; it counts as one
                    // lap and avoids a division by zero.
                    if (laps == 0) {
                        laps = 1;
                    }
                    std::string elapsed = value("rele");
                    // Needed before TimeToDay, which splits at colons only. "1.30.00" over 2 laps
                    // becomes "1:30:00", 0.0625 of a day, and is shown as "00:45:00".
                    std::replace(elapsed.begin(), elapsed.end(), '.', ':');
                    SetProperty(t, *row, "rele", laps == 1 ? elapsed : TimeToString(TimeToDay(elapsed) / laps));
                    row->calc.e = RoundSeconds(TimeToDay(elapsed) / laps);
                } else {
                    // Without an elapsed time the start and finish say nothing either.
                    for (const char* key : {"rele", "rst", "rft"}) {
                        SetProperty(t, *row, key, "");
                    }
                }
                // Only result type 3 carries a code; for other types the rcod copied above is
                // blanked again.
                const bool coded = Trimmed(value("rrestyp")) == "3";
                row->calc.code = coded ? Trimmed(value("rcod")) : std::string();
                SetProperty(t, *row, "rcod", row->calc.code);
                // Must follow the time step, whose result it cancels. SCP is the one code that
                // keeps its time.
                if (coded && row->calc.code != "SCP") {
                    row->calc.e = 0;
                    SetProperty(t, *row, "rele", ""); // a coded result has no time
                }
            }
        }
        // Cleared for boats without a row too, or their values would leak into the next result.
        pending.clear();
    });
}

// Days appear only when there are any: 0.0625 gives "01:30:00" and 1.5 gives "01:12:00:00".
// TimeToDay reads both forms back.
std::string TimeToString(Real day)
{
    // Whole seconds, half a second rounding up.
    const auto total = static_cast<long long>(std::floor(day * 86400 + 0.5L));
    const auto two = [](long long n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
    const long long days = total / 86400;
    const long long seconds = total % 86400;
    return (days > 0 ? two(days) + ":" : std::string()) + two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" +
           two(seconds % 60);
}

// The parts are days, hours, minutes and seconds, and a shorter text lacks the leading ones. A
// part that is not a number counts as 0, and anything after a fourth part is ignored.
Real TimeToDay(const std::string& text)
{
    std::vector<Real> parts;
    std::size_t from = 0;
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) {
        return 0;
    }
    while (parts.size() < 4) {
        const std::size_t colon = trimmed.find(':', from);
        parts.push_back(NumberOf(trimmed.substr(from, colon == std::string::npos ? std::string::npos : colon - from)));
        if (colon == std::string::npos) {
            break;
        }
        from = colon + 1;
    }
    static constexpr Real kUnits[] = {1, 1.0L / 24, 1.0L / 1440, 1.0L / 86400};
    Real day = 0;
    // Aligns the last part with the seconds: "45:30" has two parts, so it starts at the minutes
    // and gives 45/1440 + 30/86400, which is 2730 seconds.
    const std::size_t first = 4 - parts.size();
    for (std::size_t k = 0; k < parts.size(); ++k) {
        day += parts[k] * kUnits[first + k];
    }
    return day;
}

} // namespace kmhelper
