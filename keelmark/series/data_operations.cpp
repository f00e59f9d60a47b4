/*
 * Creates, edits, repairs and copies the tables of a series: competitors, races, results and
 * prizes. They are shared tables with one current record each, so a look-up such as GetResult also
 * changes what later code sees as current, and several functions save and restore that record
 * around their calls. The adding, deleting and repairing functions together uphold one rule: each
 * pair of competitor and race has a result, kept in handle order. Functions that edit the series
 * set SeriesChanged. Ranking leaves the competitors where they are and writes its order to SORTQ,
 * while the default values for a result are gathered from the competitors of the same start.
 */
#include "keelmark/series/data_operations.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/services/desktop.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/pictures/pictures.h"
#include "seriesrecords/joined_parts.h"
#include "seriesrecords/series_record_parser.h"

namespace km::series {

namespace {

// Gives exactly `width` digits without a sign: shorter numbers are filled with zeros on the left,
// longer ones keep only their last digits. Digits(42, 6) is "000042" and Digits(1234567, 6) is
// "234567".
std::string Digits(long long value, int width)
{
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text.substr(text.size() - static_cast<std::size_t>(width));
}

// Adds a cleared result of the pair in key order.
void AddBlankResult(std::int32_t comHandle, std::int32_t racHandle)
{
    // This overwrites the current result, so a caller that still needs the one it was reading must
    // look it up again.
    RESQ.clearRecord();
    RESQ.rec.COMHANDLE = comHandle;
    RESQ.rec.RACHANDLE = racHandle;
    RESQ.add(ResByHandles);
}

// A competitor's flight in a race, as the selections of the race's starts see it.
void PutRaceFlight(std::int32_t racHandle)
{
    // The flight look-up goes through GetResult, which makes another result current, so both
    // records are put back before the flight is set.
    const ComRecord saved = COMQ.rec;
    const ResRecord savedResult = RESQ.rec;
    const std::string flight = GetResultFlight(saved.HANDLE, racHandle);
    RESQ.rec = savedResult;
    COMQ.rec = saved;
    // Only the current record gets the race's flight. No put follows, so the competitor in the
    // table keeps its own FLIGHT, and the caller has to restore COMQ.rec when it has finished.
    COMQ.rec.FLIGHT = flight;
}

} // namespace

// ---- A new series --------------------------------------------------------------------------------

void InitSeriesData(long races, long competitors, bool numberTally)
{
    COMQ.free();
    RACQ.free();
    RESQ.free();
    SERPRIZEQ.free();
    SCRQ.free();
    SCRCODEQ.free();
    UIQ.free();
    DefaultColumns();
    // With no competitors yet, AddRace creates no results; each AddCompetitor below then adds one
    // per race. Three races and two competitors give six blank results. AddRace stops adding at
    // kMaxRaces.
    for (long i = 0; i < races; ++i) {
        AddRace();
    }
    for (long i = 0; i < competitors; ++i) {
        AddCompetitor(0, false);
    }
    if (numberTally) {
        // Tally numbers follow the competitors' order in COMQ, starting at 1, and the column is
        // switched on so that they show.
        for (long i = 1; i <= COMQ.records(); ++i) {
            COMQ.get(i);
            COMQ.rec.TALLY = std::to_string(i);
            COMQ.put();
        }
        SetColumnView(kColField, "Tally", "Yes");
    }
    MergeColumns();
}

// ---- Rank order -----------------------------------------------------------------------------------

std::string SortKeyText(std::int32_t what, std::string_view spec)
{
    // A field's text is read from the current competitor, so the caller must have loaded it.
    // Columns that are neither fields nor races give an empty text, which leaves their competitors
    // tied on that key.
    if (what == kColField) {
        return CompetitorFieldText("k", spec);
    }
    if (what != kColRaces) {
        return {};
    }
    // The handle is taken before the look-ups below, so that the result sought is this
    // competitor's whatever they make current.
    const std::int32_t comHandle = COMQ.rec.HANDLE;
    if (!GetRace(TextToWhole(spec))) {
        km::services::MyMessage(services::Translate("Please report: unknown race when sorting"));
    }
    if (!GetResult(comHandle, TextToWhole(spec))) {
        km::services::MyMessage(services::Translate("Please report: unknown result when sorting"));
    }
    const ComRecord saved = COMQ.rec;
    std::string text = ResultCellText("k");
    COMQ.rec = saved;
    return text;
}

// Fills SORTQ with one entry per ranked competitor, holding its handle and two sort texts, then
// sorts it and numbers it from 1. COMQ keeps its order, so the ranking has to be read through
// SORTQ's handles.
void SortCompetitors()
{
    // Zero stands for a setting not made yet: the direction becomes ascending and the column
    // becomes Rank. The defaults are stored in SER, so they remain after this call.
    if (SER.sersortdir == 0) {
        SER.sersortdir = 1;
    }
    if (SER.sersortdir2 == 0) {
        SER.sersortdir2 = 1;
    }
    if (SER.sersortcol == 0) {
        SER.sersortcol = GetViewColumnIndex(kColField, "Rank");
    }
    if (SER.sersortcol2 == 0) {
        SER.sersortcol2 = GetViewColumnIndex(kColField, "Rank");
    }
    std::int32_t what1 = 0;
    std::int32_t what2 = 0;
    std::string spec1;
    std::string spec2;
    GetViewColumn(SER.sersortcol, what1, spec1);
    if (SER.sersortcol == SER.sersortcol2) {
        what2 = what1;
        spec2 = spec1;
    } else {
        GetViewColumn(SER.sersortcol2, what2, spec2);
    }

    // A field's sort text reads the competitor where it lies, and so does a race's: its result is
    // found by its handles and read where it lies, or from the columns of the results in the points
    // and positions views. Only the start views, which find the competitor's start through the
    // current records, and a race or result that is missing (which SortKeyText reports) copy the
    // competitor in (a competitor is a large record).
    const std::int32_t view = SER.serelapsedview;
    // The kept columns serve only while they are current and the view shows scores; otherwise the
    // pointer is cleared and each cell is written from the result itself.
    const ResultColumns* columns = ColumnsOfResults();
    if (columns != nullptr && (!ViewShowsScores(view) || !columns->shownCurrent())) {
        columns = nullptr;
    }
    // What a race column needs for every competitor, read once before the walk. A handle of 0
    // means the quick way is not open (a field column, view 8 or 10, or an unknown race), and
    // keyText then falls back on SortKeyText.
    struct RaceKey {
        std::int32_t handle = 0;
        RacRecord race;
        std::optional<RaceStarts> starts;
    };
    const auto raceKey = [&](std::int32_t what, const std::string& spec) {
        RaceKey key;
        if (what == kColRaces && view != 8 && view != 10 && GetRace(TextToWhole(spec))) {
            key.handle = RACQ.rec.HANDLE;
            key.race = RACQ.rec;
            key.starts.emplace(key.race.STARTS.view());
        }
        return key;
    };
    RaceKey race1 = raceKey(what1, spec1);
    RaceKey race2 = raceKey(what2, spec2);
    std::int32_t lastCompetitor = 0; // of the last race text made in place, and its race
    std::int32_t lastRace = 0;
    std::string cell;
    ResRecord probe; // the handles a result is looked up by
    const auto keyText = [&](long i, const ComRecord& com, std::int32_t what, const std::string& spec, RaceKey& key) {
        if (what == kColField) {
            return CompetitorFieldText("k", spec, com);
        }
        // The quick way finds the result by its two handles and reads it in place, so neither the
        // current result nor the current competitor moves. A missing result drops through to
        // SortKeyText below, which reports it.
        if (key.handle != 0) {
            probe.COMHANDLE = com.HANDLE;
            probe.RACHANDLE = key.handle;
            const long pos = RESQ.find(ResByHandles, probe);
            if (pos != 0) {
                lastCompetitor = com.HANDLE;
                lastRace = key.handle;
                ResultColumns::Digits digits;
                const ResultColumns::Shown scores =
                    columns != nullptr ? columns->shown(pos, digits) : ResultColumns::Shown{};
                if (scores.known) {
                    WriteScoresCell(cell, "k", scores);
                } else {
                    WriteResultCell(cell, "k", com, RESQ.at(pos), key.race, *key.starts);
                }
                return cell;
            }
        }
        // SortKeyText works on the current competitor, so it is loaded here unless it already is
        // current, which spares a second copy when both keys need it.
        if (what == kColRaces && COMQ.pointer() != i) {
            COMQ.get(i);
        }
        // SortKeyText makes its own race and result current, so the restoring step after the walk
        // has nothing to do for this text.
        lastCompetitor = 0;
        return SortKeyText(what, spec);
    };
    SORTQ.free();
    for (long i = 1; i <= COMQ.records(); ++i) {
        const ComRecord& com = COMQ.at(i);
        if (com.EXCLUDE == 1 && SER.serhideexcluded != 0) {
            continue;
        }
        // The sort texts only read the competitor (a race's text puts back what it loads).
        const std::int32_t handle = com.HANDLE;
        std::string first = keyText(i, com, what1, spec1, race1);
        std::string second = keyText(i, com, what2, spec2, race2);
        SORTQ.clearRecord();
        // At most the first 100 characters of each text count; competitors whose texts differ only
        // after that are tied on this key.
        SORTQ.rec.STR = std::string_view(first).substr(0, 100);
        SORTQ.rec.STR2 = std::string_view(second).substr(0, 100);
        SORTQ.rec.HANDLE = handle;
        SORTQ.add();
    }
    // The current race and result are those of the last race text, and the current competitor is
    // the last one, as a walk that read each into them would leave them.
    if (lastCompetitor != 0) {
        GetRace(lastRace);
        GetResult(lastCompetitor, lastRace);
    }
    COMQ.get(COMQ.records());
    const auto d1 = SER.sersortdir;
    const auto d2 = SER.sersortdir2;
    // Any direction other than 1 or -1 skips the sort, and the entries stay in COMQ order. The
    // second column decides only between entries equal on the first: with directions 1 and -1,
    // "A"/"1", "B"/"1" and "A"/"2" come out as "A"/"2", "A"/"1", "B"/"1".
    if ((d1 == 1 || d1 == -1) && (d2 == 1 || d2 == -1)) {
        Key<SortRecord> key;
        key.add(d1 == 1 ? Asc<&SortRecord::RANK> : Desc<&SortRecord::RANK>);
        key.add(d1 == 1 ? Asc<&SortRecord::STR> : Desc<&SortRecord::STR>);
        key.add(d2 == 1 ? Asc<&SortRecord::RANK2> : Desc<&SortRecord::RANK2>);
        key.add(d2 == 1 ? Asc<&SortRecord::STR2> : Desc<&SortRecord::STR2>);
        SORTQ.sort(key);
    }
    for (long i = 1; i <= SORTQ.records(); ++i) {
        SORTQ.get(i);
        // RANK took part in the sort above and now receives the final position, so it must not be
        // written before the sort is done.
        SORTQ.rec.RANK = static_cast<double>(i);
        SORTQ.put();
    }
}

// ---- Small look-ups ------------------------------------------------------------------------------

std::string MakeUniqueId()
{
    // The generator is seeded once, on the first call, and then shared by later calls. The id has
    // 16 digits: six from the date, seven from the clock and three from a random number between
    // 001 and 999, which helps tell apart ids made at the same clock reading.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(1, 999);
    return Digits(platform::pictures::Today(), 6) + Digits(platform::pictures::ClockNow(), 7) + Digits(pick(random), 3);
}

std::string GetResultFlight(std::int32_t comHandle, std::int32_t racHandle)
{
    if (!GetResult(comHandle, racHandle)) {
        return {};
    }
    return RESQ.rec.RACEFLIGHT.str();
}

// Reads the results in place, so the current result stays as it was. Blank results do not count,
// since every competitor has one for each race from the start.
int CompetitorHasResults(std::int32_t comHandle)
{
    for (long i = 1; i <= RESQ.records(); ++i) {
        const ResRecord& r = RESQ.at(i);
        if (r.COMHANDLE == comHandle && r.RESTYPE != kResNone) {
            return 1;
        }
    }
    return 0;
}

// Blank results and the code "dnc" in any case are passed over; the first result of another sort
// proves that the competitor sailed. Two DNCs and a blank give 1, while two DNCs and a finishing
// place give 0. A competitor without results counts as not having sailed.
int HasNotSailed(std::int32_t comHandle)
{
    for (long i = 1; i <= RESQ.records(); ++i) {
        const ResRecord& r = RESQ.at(i);
        if (r.COMHANDLE != comHandle || r.RESTYPE <= 0) {
            continue;
        }
        if (r.RESTYPE == kResCode && services::SameText(r.CODE, "dnc")) {
            continue;
        }
        return 0;
    }
    return 1;
}

// The counterpart of ExcludeUnsailedCompetitors: run one after the other, they make EXCLUDE agree
// with HasNotSailed for every competitor. HasNotSailed does not touch COMQ, so the record loaded
// here is still current at the put.
void IncludeSailedCompetitors()
{
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        if (COMQ.rec.EXCLUDE != 0 && HasNotSailed(COMQ.rec.HANDLE) == 0) {
            COMQ.rec.EXCLUDE = 0;
            COMQ.put();
            SeriesChanged = true; // what the series scores changed: it must be saved
        }
    }
}

// In a series without any sailed result this excludes every competitor. SeriesChanged is set only
// when a competitor really changes.
void ExcludeUnsailedCompetitors()
{
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        if (COMQ.rec.EXCLUDE == 0 && HasNotSailed(COMQ.rec.HANDLE) == 1) {
            COMQ.rec.EXCLUDE = 1;
            COMQ.put();
            SeriesChanged = true;
        }
    }
}

// Returns 0 when the name fits no kind; GetResultDefaults relies on that to move on to its next
// source.
std::int32_t ResultKindOfName(std::string_view name)
{
    for (const std::int32_t kind : kResultTypeListOrder) {
        if (services::SameText(name, ResultTypeName(kind))) {
            return kind;
        }
    }
    return 0;
}

// Proposes values for entering a result. Each value has its own order of sources, in general the
// competitor's own result first and then the others of the same start. CompetitorStartIndex is
// given no competitor handle, so the current competitor should be the one `comHandle` names; it is
// put back before returning.
ResultDefaults GetResultDefaults(std::int32_t comHandle, std::int32_t racHandle, std::size_t codeSize,
                                 std::size_t startTimeSize)
{
    ResultDefaults d;
    const ComRecord competitor = COMQ.rec;
    StartList starts;
    const std::string startsText = GetRace(racHandle) ? RACQ.rec.STARTS.str() : std::string();
    ReadStarts(starts, startsText);
    const int start = CompetitorStartIndex(starts, racHandle);
    COMQ.rec = competitor;
    // The selection of the competitor's start; without a start the code takes the last start's (and
    // every competitor when the race has none).
    std::string packed;
    bool anyone = starts.records() == 0;
    if (start > 0) {
        starts.get(start);
    } else if (starts.records() > 0) {
        starts.get(starts.records());
    }
    if (!anyone) {
        packed = starts.rec.PACKED.str();
    }
    const StartRecord theStart = starts.rec;

    // Stays cleared when the pair has no result, so each value below falls through to its next
    // source.
    ResRecord own{};
    if (GetResult(comHandle, racHandle)) {
        own = RESQ.rec;
    }
    // The competitors of the same start with their results in this race, in COMQ order.
    std::vector<std::pair<ComRecord, ResRecord>> mates;
    const km::services::MessageOperation oneMessage; // a bad selection is reported once, not per boat
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        if (COMQ.rec.EXCLUDE != 0) {
            continue;
        }
        // The flight must be in place before the selection is tested, because a start may select
        // by flight, and a competitor's flight can differ from race to race.
        PutRaceFlight(racHandle);
        if (!packed.empty() && ComExprMatches(packed) == 0) {
            continue;
        }
        ResRecord r{};
        if (GetResult(COMQ.rec.HANDLE, racHandle)) {
            r = RESQ.rec;
        }
        mates.emplace_back(COMQ.rec, r);
    }
    COMQ.rec = competitor;

    // The start's own way of finishing goes before the kind already stored. If it names no known
    // kind, the stored one is used, and a blank result ends up as a place.
    d.kind = start > 0 ? ResultKindOfName(theStart.FINISHES) : 0;
    if (d.kind == 0) {
        d.kind = own.RESTYPE;
    }
    if (d.kind == 0) {
        d.kind = kResPlace;
    }

    std::string startTime = own.STARTTIME.str();
    if (services::IsBlank(startTime) && start > 0) {
        startTime = theStart.STARTTIME.str();
    }
    if (services::IsBlank(startTime)) {
        // Only finishers lend their start time, and the first one in COMQ order decides.
        for (const auto& [c, r] : mates) {
            if (r.RESTYPE == kResFinish && !services::IsBlank(r.STARTTIME)) {
                startTime = r.STARTTIME.str();
                break;
            }
        }
    }
    d.startTime = services::Clip(std::string_view(startTime).substr(0, startTimeSize));

    // A positive place already recorded is kept. Otherwise the next free place after the highest
    // in the start is proposed: places 1, 2 and 5 give 6, and a start without places gives 1. Gaps
    // are not filled.
    std::int32_t place = services::IsNumberText(own.RECORDEDPOS) ? TextToWhole(own.RECORDEDPOS) : 0;
    if (place <= 0) {
        std::int32_t highest = 0;
        for (const auto& [c, r] : mates) {
            if (r.RESTYPE == kResPlace && services::IsNumberText(r.RECORDEDPOS)) {
                highest = std::max(highest, TextToWhole(r.RECORDEDPOS));
            }
        }
        place = highest + 1;
    }
    d.recordedPlace = std::max<std::int32_t>(place, 1);

    // A lap count of 0 is treated like a blank one, and the first competitor of the start with any
    // lap text supplies the number.
    d.laps = TextToWhole(own.LAPS);
    if (d.laps == 0) {
        for (const auto& [c, r] : mates) {
            if (!services::IsBlank(r.LAPS)) {
                d.laps = TextToWhole(r.LAPS);
                break;
            }
        }
    }

    std::string code = own.CODE.str();
    if (services::IsBlank(code)) {
        for (const auto& [c, r] : mates) {
            if (!services::IsBlank(r.CODE)) {
                code = r.CODE.str();
                break;
            }
        }
    }
    d.code = services::Clip(std::string_view(code).substr(0, codeSize));
    return d;
}

// ---- Copies of whole tables -----------------------------------------------------------------------

namespace {
// The target is emptied first, so source and target must be different tables. The source is read
// in place and its current record does not move; the target's current record is overwritten.
template <class R> void CopyQueue(const Table<R>& source, Table<R>& target, const Key<R>& key)
{
    target.free();
    for (long i = 1; i <= source.records(); ++i) {
        target.rec = source.at(i);
        target.add(key);
    }
}
} // namespace

// This copy and the two below come out in handle order, even if the source was sorted otherwise,
// for example by rank.
void CopyRaceQueue(const Table<RacRecord>& source, Table<RacRecord>& target)
{
    CopyQueue(source, target, RacByHandle);
}
void CopyResultQueue(const Table<ResRecord>& source, Table<ResRecord>& target)
{
    CopyQueue(source, target, ResByHandles);
}
void CopyCompetitorQueue(const Table<ComRecord>& source, Table<ComRecord>& target)
{
    CopyQueue(source, target, ComByHandle);
}

// ---- Prizes ---------------------------------------------------------------------------------------

namespace {

// The order of the parts matters: FitPrizeTexts takes part 1 as the category and part 2 as the
// packed selection.
std::array<seriesrecords::ValuePart, 3> PrizeParts(const PrizeRecord& prize)
{
    using Kind = seriesrecords::ValuePart::Kind;
    return {{{Kind::AsItStands, std::to_string(prize.NUM)},
             {Kind::Text, prize.CATEGORY.str()},
             {Kind::Kept, prize.PACKED.str()}}};
}

} // namespace

std::string PrizeValue(const PrizeRecord& prize)
{
    std::array<seriesrecords::ValuePart, 3> parts = PrizeParts(prize);
    return seriesrecords::JoinParts(parts, seriesrecords::kValueWidth);
}

// Shortens the prize's texts to what its joined value can hold, so that the prize in memory agrees
// with what PrizeValue writes. Only parts that were cut are written back, and a cut selection
// needs its readable text made anew.
void FitPrizeTexts(PrizeRecord& prize)
{
    std::array<seriesrecords::ValuePart, 3> parts = PrizeParts(prize);
    seriesrecords::FitValueParts(parts, seriesrecords::kValueWidth);
    if (parts[1].cut) {
        prize.CATEGORY = parts[1].text;
    }
    if (parts[2].cut) {
        prize.PACKED = parts[2].text;
        prize.COMEXPR = ComExprText(prize.PACKED);
    }
}

void AddPrize(long n)
{
    SeriesChanged = true;
    // Prize `n` serves as the pattern: it is loaded, altered and added as a new entry, so the
    // original stays as it is. "Gold" gives "New Gold"; the longer name may no longer fit the
    // value, hence the fitting. Without such a prize a standard one is added.
    if (n != 0 && SERPRIZEQ.get(n)) {
        SERPRIZEQ.rec.CATEGORY = "New " + SERPRIZEQ.rec.CATEGORY.str();
        FitPrizeTexts(SERPRIZEQ.rec);
    } else {
        SERPRIZEQ.clearRecord();
        SERPRIZEQ.rec.NUM = 1;
        SERPRIZEQ.rec.CATEGORY = "Description of prize";
    }
    SERPRIZEQ.rec.COMEXPR = ComExprText(SERPRIZEQ.rec.PACKED);
    SERPRIZEQ.add();
}

// Zero means that no prize is chosen and only beeps; a number without a prize removes nothing.
void DeletePrize(long n)
{
    if (n == 0) {
        km::services::Beep();
        return;
    }
    SeriesChanged = true;
    if (SERPRIZEQ.get(n)) {
        SERPRIZEQ.remove();
    }
}

// ---- Repair ---------------------------------------------------------------------------------------

void RepairSeries()
{
    // The halving look-ups and the single pass below both depend on these orders; unsorted tables
    // would make good results look like left-overs.
    COMQ.sort(ComByHandle);
    RACQ.sort(RacByHandle);
    // A sort gives the results a new generation even where it moves none, and the columns the
    // scoring keeps of them (result_columns.h) stand only while the generation does: results known
    // to be in order are left as they are.
    if (!RESQ.inOrderOf(ResByHandles)) {
        RESQ.sort(ResByHandles);
    }

    // Results of a competitor or race that no longer exists are left-overs of a fault: they go.
    // Both tables are in handle order now, so a handle is looked up by halving.
    std::vector<std::int32_t> competitors;
    std::vector<std::int32_t> races;
    for (long i = 1; i <= COMQ.records(); ++i) {
        competitors.push_back(COMQ.at(i).HANDLE);
    }
    for (long i = 1; i <= RACQ.records(); ++i) {
        races.push_back(RACQ.at(i).HANDLE);
    }
    // The walk runs backwards because a removal moves up the entries behind it, which have been
    // checked already. The result is loaded only when it has to go, since remove works on the
    // current record.
    for (long i = RESQ.records(); i >= 1; --i) {
        const ResRecord& r = RESQ.at(i);
        if (!std::binary_search(competitors.begin(), competitors.end(), r.COMHANDLE) ||
            !std::binary_search(races.begin(), races.end(), r.RACHANDLE)) {
            RESQ.get(i);
            RESQ.remove();
        }
    }

    // Every competitor has a result in every race. The results are in the order of the pairs walked
    // here, so one pass over them finds the missing ones.
    std::vector<std::pair<std::int32_t, std::int32_t>> missing;
    // `next` only moves forward, as pairs and results both ascend. With competitors 1 and 2, races
    // 10 and 11 and results (1,10), (2,10), (2,11), the pair (1,11) finds `next` at (2,10), which
    // lies beyond it, and is noted as missing; `next` stays there for the pair (2,10).
    long next = 1;
    for (const std::int32_t comHandle : competitors) {
        for (const std::int32_t racHandle : races) {
            const std::pair<std::int32_t, std::int32_t> pair{comHandle, racHandle};
            while (next <= RESQ.records() && std::pair{RESQ.at(next).COMHANDLE, RESQ.at(next).RACHANDLE} < pair) {
                ++next;
            }
            const bool found =
                next <= RESQ.records() && std::pair{RESQ.at(next).COMHANDLE, RESQ.at(next).RACHANDLE} == pair;
            // A handle that two entries share (a damaged series) names one pair, added once.
            if (!found && (missing.empty() || missing.back() != pair)) {
                missing.push_back(pair);
            }
        }
    }
    const bool added = !missing.empty();
    if (added) {
        km::services::MyMessage(services::Translate("Keelmark has detected missing results in the series.") + " " +
                                services::Translate("This should not happen.") + " " +
                                services::Translate("Please email") + " " + std::string(kSupportEmail) + " " +
                                services::Translate("explaining that you got this error message and") + " " +
                                services::Translate("if possible describe the actions you just peformed; deleted "
                                                    "a race for example.  Thanks.") +
                                " " + services::Translate("Keelmark will now attempt to fix the series..."));
    }
    // The blanks are added only after the pass, because inserting during it would shift the
    // entries that `next` counts.
    for (const auto& [comHandle, racHandle] : missing) {
        AddBlankResult(comHandle, racHandle);
    }
    // The current result is the last pair's, as a look-up of each pair in turn would leave it.
    if (!competitors.empty() && !races.empty()) {
        GetResult(competitors.back(), races.back());
    }
    if (added) {
        km::services::PlainMessage(services::Translate(
            "The series integrity should be OK now but you may have lost some data or may have some extra data"));
    }
}

// ---- Races ---------------------------------------------------------------------------------------

void RenumberRaces()
{
    // Closes gaps in the ranks while keeping their order: 1, 2, 4 become 1, 2, 3. The table is
    // sorted by rank for the numbering and then put back in handle order, which is how the rest of
    // this code leaves it.
    RACQ.sort(RacByRank);
    for (long i = 1; i <= RACQ.records(); ++i) {
        RACQ.get(i);
        if (RACQ.rec.RANK != i) {
            RACQ.rec.RANK = static_cast<std::int32_t>(i);
            RACQ.put();
            SeriesChanged = true;
        }
    }
    RACQ.sort(RacByHandle);
}

void MoveRace(std::int32_t racHandle, bool toLeft)
{
    if (racHandle == 0 || !GetRace(racHandle)) {
        km::services::Beep();
        return;
    }
    SeriesChanged = true;
    const std::int32_t r = RACQ.rec.RANK;
    const auto n = static_cast<std::int32_t>(RACQ.records());
    if ((toLeft && r == 1) || (!toLeft && r == n)) {
        km::services::Beep();
        return;
    }
    const std::int32_t neighbour = toLeft ? r - 1 : r + 1;
    // Changes the first race found with rank `from`, so that rank must belong to one race only.
    auto setRank = [](std::int32_t from, std::int32_t to) {
        for (long i = 1; i <= RACQ.records(); ++i) {
            if (RACQ.at(i).RANK == from) {
                RACQ.get(i);
                RACQ.rec.RANK = to;
                RACQ.put();
                return;
            }
        }
    };
    // The moved race is parked on the unused rank n + 1 so that no two races share a rank during
    // the swap. Moving rank 3 of 4 to the left: it becomes 5, the race at 2 becomes 3, and 5
    // becomes 2.
    RACQ.rec.RANK = n + 1;
    RACQ.put();
    setRank(neighbour, r);
    setRank(n + 1, neighbour);
    RenumberRaces();
}

std::int32_t AddRace()
{
    SeriesChanged = true;
    if (RACQ.records() >= kMaxRaces) {
        km::services::Beep();
        return 0;
    }
    if (RACQ.records() > 0) {
        // Sorting by falling rank brings the last race to the front. The new race starts as a copy
        // of it, so settings such as its starts carry over, and only name, sailed mark, handle and
        // rank are replaced below.
        RACQ.sort(Key<RacRecord>{Desc<&RacRecord::RANK>});
        RACQ.get(1);
    } else {
        RACQ.clearRecord();
    }
    RACQ.rec.NAME = "";
    RACQ.rec.SAILED = 0;
    const std::int32_t handle = NextId();
    RACQ.rec.HANDLE = handle;
    // Ranks run from 1 without gaps, so the count plus one is the next: a fourth race gets 4.
    RACQ.rec.RANK = static_cast<std::int32_t>(RACQ.records() + 1);
    RACQ.add();
    RACQ.sort(RacByHandle);
    // Gives every competitor a blank result in the new race, without which RepairSeries would
    // report missing results.
    for (long i = 1; i <= COMQ.records(); ++i) {
        AddBlankResult(COMQ.at(i).HANDLE, handle);
    }
    return handle;
}

void DeleteRace(std::int32_t racHandle)
{
    SeriesChanged = true;
    if (!GetRace(racHandle)) {
        return;
    }
    // Walks the competitors rather than the results, so that removing a result does not disturb
    // the loop.
    for (long i = 1; i <= COMQ.records(); ++i) {
        if (GetResult(COMQ.at(i).HANDLE, racHandle)) {
            RESQ.remove();
        }
    }
    // The race is looked up again so that the removal acts on this race, whatever the steps
    // between have made current. The ranks behind it then close up.
    if (GetRace(racHandle)) {
        RACQ.remove();
    }
    RenumberRaces();
}

// ---- Competitors ---------------------------------------------------------------------------------

std::int32_t AddCompetitor(std::int32_t like, bool copy)
{
    const std::int32_t handle = AddCompetitorRecord(like, copy);
    AddBlankResults(handle);
    return handle;
}

// Adds the record alone. AddBlankResults must follow for the new handle, as AddCompetitor does, or
// the competitor lacks its results.
std::int32_t AddCompetitorRecord(std::int32_t like, bool copy)
{
    SeriesChanged = true;
    COMQ.clearRecord();
    if (copy && like != 0) {
        GetCompetitor(like);
        // Comparing handles shows whether the pattern was really loaded; if not, the new
        // competitor starts blank instead of copying some other one.
        if (COMQ.rec.HANDLE != like) {
            COMQ.clearRecord();
        }
    }
    const std::int32_t handle = NextId();
    COMQ.rec.HANDLE = handle;
    COMQ.add(ComByHandle);
    return handle;
}

// Does not check for existing results, so call it once for a new competitor; a second call would
// add each pair again.
void AddBlankResults(std::int32_t comHandle)
{
    for (long i = 1; i <= RACQ.records(); ++i) {
        AddBlankResult(comHandle, RACQ.at(i).HANDLE);
    }
}

void DeleteCompetitor(std::int32_t comHandle)
{
    SeriesChanged = true;
    if (!GetCompetitor(comHandle)) {
        return;
    }
    // The results go first, one per race, and then the competitor, so that none is left pointing
    // to a handle that no longer exists.
    for (long i = 1; i <= RACQ.records(); ++i) {
        if (GetResult(comHandle, RACQ.at(i).HANDLE)) {
            RESQ.remove();
        }
    }
    if (GetCompetitor(comHandle)) {
        COMQ.remove();
    }
}

} // namespace km::series
