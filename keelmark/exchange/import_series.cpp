// "Import series" (WinImportCSVSummary): every data line of a CSV file becomes a new competitor;
// columns mapped to competitor fields fill its fields and columns mapped to race numbers give its
// result in that race.
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/exchange/import_series.h"

#include "keelmark/exchange/csv_wizard.h"
#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/import_steps.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/typed_times.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Window;

// The race number of a race-column target ("R3"), else 0.
long RaceColumn(std::string_view target)
{
    // The letters decide first: "R12" leaves "R" and gives 12, while a field key such as "Rank"
    // leaves more than "R" and gives 0. The match also ensures at least one character, which
    // substr(1) needs.
    if (!sv::SameText(sv::NonNumericChars(target), "R")) {
        return 0;
    }
    const std::int32_t n = WholeNumberOf(sv::TextToReal(target.substr(1)));
    return n > 0 ? n : 0;
}

// Builds two submenus in the form "{Competitor field|...}{Race|1|2|...}". The race items are bare
// numbers, and ChooseTarget tells them from field keys by exactly that.
std::string RaceMenu()
{
    std::string menu =
        "{" + sv::Translate("Competitor field") + "|" + CompFieldMenu(false) + "}" + "{" + sv::Translate("Race");
    for (int race = 1; race <= se::kMaxRaces; ++race) {
        menu += "|" + std::to_string(race);
    }
    return menu + "}";
}

// Race k maps this column and numbers the run of unmapped columns after it k+1, k+2, ...
void ChooseTarget(CsvColumnMap& map, std::size_t entry, const std::string& item)
{
    if (!sv::IsDigits(item)) {
        map[entry].to = item;
        return;
    }
    long race = WholeNumberOf(sv::TextToReal(item));
    map[entry].to = "R" + std::to_string(race);
    // Columns that already have a target are passed over without using up a number: with race 4
    // chosen, a mapped column next and an unmapped one after it, the last becomes R5. The numbers
    // may run past kMaxRaces here; Import checks that.
    for (std::size_t i = entry + 1; i < map.size(); ++i) {
        if (IsNotMapped(map[i].to)) {
            map[i].to = "R" + std::to_string(++race);
        }
    }
}

// A known competitor heading wins over a race number. Otherwise the name needs an "r" and a number
// other than 0: if TextToReal gives 3, the target is "R3". With neither, the empty text is
// returned.
std::string Guess(const std::string& name)
{
    std::string code = se::FindColumnByHeading(name);
    if (code.empty() && sv::ContainsText(name, "r") != 0) {
        if (const double race = sv::TextToReal(name); race != 0) {
            return "R" + sv::NumberText(race);
        }
    }
    return code;
}

// The choice between places and elapsed times has a meaning only for race columns, so it is hidden
// when none is mapped.
void EnterAction(Window& w, const CsvColumnMap& map)
{
    bool raceColumns = false;
    for (const CsvMapEntry& entry : map) {
        raceColumns = raceColumns || sv::SameText(sv::NonNumericChars(entry.to), "R");
    }
    w.setHidden("RACEFIELDS", !raceColumns);
}

// Fills the result that the caller has fetched into RESQ.rec; the caller also puts it back. With
// places, "3" becomes a recorded place and a text that is no number becomes a code. With elapsed
// times the tests run in order: a number is formatted, a text with a letter is a code, and the
// rest is stored as a time.
void SetResult(const std::string& v, int mode)
{
    se::ResRecord& r = se::RESQ.rec;
    if (mode == kPlaces) {
        if (sv::IsNumberText(v)) {
            r.RECORDEDPOS = std::to_string(se::TextToWhole(v));
            r.RESTYPE = se::kResPlace;
        } else {
            r.CODE = v.substr(0, 10);
            r.RESTYPE = se::kResCode;
        }
        return;
    }
    r.RESTYPE = se::kResElapsed;
    if (sv::IsNumberText(v)) {
        r.ELAPSED = sv::FormatElapsed(se::TextToWhole(v), ":");
    } else if (sv::HasLetter(v)) {
        r.CODE = v.substr(0, 10);
        r.RESTYPE = se::kResCode;
    } else if (std::count(v.begin(), v.end(), '|') == 1) {
        // One bar splits time and laps: "45:10|3" gives ELAPSED "45:10" and LAPS "3".
        const std::size_t bar = v.find('|');
        r.ELAPSED = v.substr(0, bar);
        r.LAPS = v.substr(bar + 1);
    } else {
        r.ELAPSED = v;
    }
}

// The message for a race cell whose elapsed time, stored as it stands, cannot be read; empty when
// the cell stores no such time or it reads.
std::string UnreadableElapsed(const std::string& v, int mode)
{
    // These are the cells that SetResult does not store as a time as they stand. The conditions
    // here have to follow its branches, or a cell would be checked as something other than what
    // gets recorded.
    if (mode == kPlaces || sv::IsNumberText(v) || sv::HasLetter(v)) {
        return {};
    }
    const bool withLaps = std::count(v.begin(), v.end(), '|') == 1;
    return sv::UnreadableTimeMessage(sv::TimeKind::Elapsed, withLaps ? v.substr(0, v.find('|')) : v);
}

// The mapping sorted by use. The first number of each pair is the column's index in the map, which
// is also the index passed to CsvLine::field. highestRace stays 0 without race columns.
struct SeriesColumns {
    std::vector<std::pair<std::size_t, const se::ComField*>> fields;
    std::vector<std::pair<std::size_t, long>> races;
    long highestRace = 0;
};

SeriesColumns ColumnsOf(const CsvColumnMap& map)
{
    SeriesColumns columns;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (const long race = RaceColumn(map[i].to); race > 0) {
            columns.races.emplace_back(i, race);
            columns.highestRace = std::max(columns.highestRace, race);
        } else if (map[i].to != kIgnore && se::IsCompFieldKey(map[i].to) != 0) {
            columns.fields.emplace_back(i, se::FindCompField(map[i].to));
        }
    }
    return columns;
}

void ImportLine(const CsvLine& line, const SeriesColumns& columns,
                const std::unordered_map<std::int32_t, std::int32_t>& races, int mode)
{
    const std::int32_t com = se::AddCompetitor(0, false);
    // Without a new competitor the line is skipped. GetCompetitor brings the added record into
    // COMQ.rec, where the fields are then set.
    if (com == 0 || !se::GetCompetitor(com)) {
        return;
    }
    for (const auto& [i, field] : columns.fields) {
        se::SetCompFieldText(se::COMQ.rec, *field, line.field(i));
    }
    se::COMQ.put();
    for (const auto& [i, rank] : columns.races) {
        const auto race = races.find(static_cast<std::int32_t>(rank));
        // A race that could not be added is missing from the map; its cell is skipped and the
        // line's other cells still count.
        if (race != races.end() && se::GetResult(com, race->second)) {
            SetResult(std::string(line.field(i)), mode);
            se::RESQ.put();
        }
    }
}

} // namespace

long HighestRaceColumn(const CsvColumnMap& map)
{
    return ColumnsOf(map).highestRace;
}

// Checks without changing anything and stops at the first bad cell, going by line and then by
// column. The number shown is the one the line carries, not its position in the vector.
std::string UnreadableSeriesLine(const std::vector<CsvLine>& lines, const CsvColumnMap& map, int mode)
{
    const SeriesColumns columns = ColumnsOf(map);
    for (const CsvLine& line : lines) {
        for (const auto& [i, rank] : columns.races) {
            if (const std::string message = UnreadableElapsed(std::string(line.field(i)), mode); !message.empty()) {
                return sv::Translate("Error: Line") + " " + std::to_string(line.number) + ": " + message;
            }
        }
    }
    return {};
}

// Does no checking of its own: a caller has to compare HighestRaceColumn with the limit and call
// UnreadableSeriesLine first, since nothing here can be undone once the tables are emptied or
// lines added.
void ImportSeriesLines(const std::vector<CsvLine>& lines, const CsvColumnMap& map, int mode, bool deleteSeries)
{
    const SeriesColumns columns = ColumnsOf(map);
    if (deleteSeries) {
        se::COMQ.free();
        se::RACQ.free();
        se::RESQ.free();
    }
    // Adds just the missing races: with 2 in the series and R5 as the highest column, three are
    // added. A 0 from AddRace ends the loop, which would otherwise not stop.
    while (se::RACQ.records() < columns.highestRace && se::AddRace() != 0) {
    }
    for (const auto& [i, field] : columns.fields) {
        ShowFieldColumn(map[i].to, map[i].from);
    }
    // Taken after the races are added, so that the map includes the new ones; one map serves all
    // lines.
    const auto races = RacesByRank();
    for (const CsvLine& line : lines) {
        ImportLine(line, columns, races, mode);
    }
    SeriesImported();
}

namespace {

// Finish: false keeps the wizard open.
bool Import(Window& w, const CsvWizardState& s)
{
    se::SER.serelapsedview = 1;
    if (HighestRaceColumn(s.map) > se::kMaxRaces) {
        sv::PlainMessage(sv::Translate("Max races is") + " " + std::to_string(se::kMaxRaces));
        return false;
    }
    // The file is read before the series is touched, so that a file that cannot be read changes
    // nothing.
    std::vector<CsvLine> lines;
    if (!ReadCsvDataLines(w, s, lines)) {
        return false;
    }
    // Whatever is not kElapsedTimes counts as places, so mode has one of two values from here on.
    const int mode = w.value("RACEFIELDS") == kElapsedTimes ? kElapsedTimes : kPlaces;
    // Has to come before ImportSeriesLines, which may empty the series: a bad time then costs the
    // user nothing but the message.
    if (const std::string fault = UnreadableSeriesLine(lines, s.map, mode); !fault.empty()) {
        sv::PlainMessage(fault);
        return false;
    }
    ImportSeriesLines(lines, s.map, mode, w.checked("DELETESERIES"));
    // Reached only after an import, so a refused attempt leaves the remembered choices as they
    // were.
    Remember("ImportCSVSumFile", sv::Trimmed(w.text("FILENAME")));
    Remember("ImportCSVDeleteSeries", w.checked("DELETESERIES") ? "1" : "0");
    Remember("ImportCSVRaceFields", std::to_string(mode));
    RememberCsvMap(s.map);
    return true;
}

} // namespace

int WinImportCSVSummary()
{
    CsvWizardState s;
    MappingWizard wizard;
    wizard.raceColumns = true;
    wizard.targets = RaceMenu();
    wizard.choose = ChooseTarget;
    wizard.guess = Guess;
    // s is captured by reference, so the map is read as it stands when the action page is entered.
    // s is declared before wizard and so outlives it.
    wizard.enterAction = [&s](Window& w) { EnterAction(w, s.map); };
    wizard.actionFinishes = [](Window&) { return true; };
    sv::Window w("WinImportCSVSummary");
    while (const Event ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            OpenMappingWizard(w, "ImportCSVSumFile");
            w.setChecked("DELETESERIES", RememberedNumber("ImportCSVDeleteSeries", 0) == 1);
            w.setValue("RACEFIELDS", RememberedNumber("ImportCSVRaceFields", kPlaces) == kElapsedTimes ? 2 : 1);
            w.setHidden("DELETESERIES", !SeriesHasFile());
            continue;
        }
        // The shared wizard gets the event first; what it does not handle can start the import,
        // and then only from the action page. If Import returns false the loop goes on and the
        // user can correct the input.
        if (MappingWizardEvent(w, s, wizard, ev)) {
            continue;
        }
        if (AsksToFinish(ev) && WizardPage(w) == kActionPage && Import(w, s)) {
            w.close(platform::ui::kCompleted);
        }
    }
    return w.response();
}

} // namespace km::exchange
