// Reading another series file into the open one: the file is read into the global tables with the
// open series set aside, its competitors, races and results are taken out, the open series is put
// back, and the file's records are then added to it by one of three rules.
#include "keelmark/exchange/series_merge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/set_aside_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;

// The competitors, races and results of the file, as the reader left them.
struct FileTables {
    se::Table<se::ComRecord> competitors{se::ComByHandle};
    se::Table<se::RacRecord> races{se::RacByHandle};
    se::Table<se::ResRecord> results{se::ResByHandles};
};

void TellRaceLimit()
{
    sv::MyMessage(sv::Translate("A series holds at most 250 races: the races beyond the 250th were not added, "
                                "nor their results."));
}

// Adds races to the tables until they hold `count`; false (after telling the user) when the limit
// stopped it first.
bool AddRacesUpTo(long count)
{
    while (se::RACQ.records() < count) {
        if (se::AddRace() == 0) {
            TellRaceLimit();
            return false;
        }
    }
    return true;
}

// Reads the file with the open series set aside; `shapeLoaded` may change the file's tables while
// they are still the global ones (it sees the open series' tables). Afterwards the open series is
// back in the global tables and `file` holds the file's. The reader's error code, 0 when read.
template <class Shape> long ReadFile(const std::string& fileName, FileTables& file, Shape shapeLoaded)
{
    se::SetAsideSeries open;
    const long error = km::series_file::LoadSeries(fileName, false, true, false);
    if (error != 0) {
        open.MoveBack();
        return error;
    }
    shapeLoaded(open);
    std::swap(file.competitors, se::COMQ);
    std::swap(file.races, se::RACQ);
    std::swap(file.results, se::RESQ);
    open.MoveBack();
    return 0;
}

long ReadFile(const std::string& fileName, FileTables& file)
{
    return ReadFile(fileName, file, [](const se::SetAsideSeries&) {});
}

// The file's races in the order of their rank.
std::vector<se::RacRecord> RacesByRank(const se::Table<se::RacRecord>& races)
{
    std::vector<se::RacRecord> ordered;
    ordered.reserve(static_cast<std::size_t>(races.records()));
    for (long i = 1; i <= races.records(); ++i) {
        ordered.push_back(races.at(i));
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const se::RacRecord& a, const se::RacRecord& b) { return a.RANK < b.RANK; });
    return ordered;
}

// ---- Matching competitors -------------------------------------------------------------------------

bool SameField(bool ticked, std::string_view a, std::string_view b)
{
    return !ticked || sv::SameText(a, b);
}

bool Matches(const MatchFields& m, const se::ComRecord& a, const se::ComRecord& b)
{
    return m.any() && SameField(m.classField, a.CLASS, b.CLASS) && SameField(m.sailNo, a.SAILNO, b.SAILNO) &&
           SameField(m.helm, a.HELMNAME, b.HELMNAME) && SameField(m.crew, a.CREWNAME, b.CREWNAME) &&
           SameField(m.boat, a.BOAT, b.BOAT) && SameField(m.nation, a.NAT, b.NAT) &&
           SameField(m.fleet, a.FLEET, b.FLEET) && SameField(m.division, a.DIVISION, b.DIVISION) &&
           SameField(m.helmAge, a.HELMAGEGROUP, b.HELMAGEGROUP) && SameField(m.spare, a.HELMMEMBERNO, b.HELMMEMBERNO);
}

// The first competitor of the series that matches; 0 when none does.
std::int32_t MatchingCompetitor(const MatchFields& m, const se::ComRecord& fileCompetitor)
{
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        if (Matches(m, se::COMQ.at(i), fileCompetitor)) {
            return se::COMQ.at(i).HANDLE;
        }
    }
    return 0;
}

struct MatchedCompetitor {
    std::int32_t handle = 0;
    bool added = false;
};

// The matching series competitor, or a new one holding the file competitor's whole record (and a
// blank result in every race).
MatchedCompetitor MatchOrAdd(const MatchFields& m, const se::ComRecord& fileCompetitor)
{
    if (const std::int32_t found = MatchingCompetitor(m, fileCompetitor); found != 0) {
        return {found, false};
    }
    const std::int32_t handle = se::AddCompetitor(0, false);
    se::GetCompetitor(handle);
    se::COMQ.rec = fileCompetitor;
    se::COMQ.rec.HANDLE = handle;
    se::COMQ.put();
    return {handle, true};
}

// Writes a result record over the series' result of (competitor, race), keeping those handles.
void PutResult(se::ResRecord result, std::int32_t comHandle, std::int32_t racHandle)
{
    result.COMHANDLE = comHandle;
    result.RACHANDLE = racHandle;
    const bool present = se::GetResult(comHandle, racHandle);
    se::RESQ.rec = std::move(result);
    if (present) {
        se::RESQ.put();
    } else {
        se::RESQ.add(se::ResByHandles);
    }
}

const se::ResRecord* FileResult(const FileTables& file, std::int32_t comHandle, std::int32_t racHandle)
{
    se::ResRecord sought;
    sought.COMHANDLE = comHandle;
    sought.RACHANDLE = racHandle;
    const long n = file.results.find(se::ResByHandles, sought);
    return n == 0 ? nullptr : &file.results.at(n);
}

// Adds RESQ.rec in key order. The appended rows come in key order after every row the series holds,
// so each one normally just goes last, without a search.
void AddResultInOrder()
{
    const long n = se::RESQ.records();
    const se::ResRecord& r = se::RESQ.rec;
    if (n == 0 || std::pair(se::RESQ.at(n).COMHANDLE, se::RESQ.at(n).RACHANDLE) < std::pair(r.COMHANDLE, r.RACHANDLE)) {
        se::RESQ.add();
    } else {
        se::RESQ.add(se::ResByHandles);
    }
}

} // namespace

bool MatchFields::any() const
{
    return classField || sailNo || helm || crew || boat || nation || fleet || division || helmAge || spare;
}

// ---- Appending ------------------------------------------------------------------------------------

long AppendSeriesFile(const std::string& fileName)
{
    se::SER.serelapsedview = 1;
    se::SER.serallowfixedflights = 0;
    FileTables file;
    // The file is given as many races as the open series before it leaves the global tables.
    const long error = ReadFile(fileName, file, [](const se::SetAsideSeries& open) {
        AddRacesUpTo(open.races().records());
        se::RenumberRaces();
    });
    if (error != 0) {
        return error;
    }
    AddRacesUpTo(file.races.records());
    se::RenumberRaces();

    // The file's race handles to the series' race of the same rank.
    std::map<std::int32_t, std::int32_t> seriesRaceOfRank;
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        seriesRaceOfRank[se::RACQ.at(i).RANK] = se::RACQ.at(i).HANDLE;
    }
    std::unordered_map<std::int32_t, std::int32_t> raceOf;
    for (long i = 1; i <= file.races.records(); ++i) {
        const auto found = seriesRaceOfRank.find(file.races.at(i).RANK);
        if (found != seriesRaceOfRank.end()) {
            raceOf[file.races.at(i).HANDLE] = found->second;
        }
    }
    // Every competitor of the file under a new handle, in the file's handle order, so that each
    // lands after the series' own. The file's records are moved, not copied: the file is done with.
    std::unordered_map<std::int32_t, std::int32_t> competitorOf;
    for (long i = 1; i <= file.competitors.records(); ++i) {
        file.competitors.change(i, [&competitorOf](se::ComRecord& c) {
            const std::int32_t handle = se::NextId();
            competitorOf.emplace(c.HANDLE, handle);
            se::COMQ.rec = std::move(c);
            se::COMQ.rec.HANDLE = handle;
        });
        se::COMQ.add(se::ComByHandle);
    }
    // Each result row is moved once, by the handles it had in the file; a row whose competitor or
    // race the file does not hold belongs to nothing and is left out.
    struct Moved {
        std::int32_t comHandle;
        std::int32_t racHandle;
        long row;
    };
    std::vector<Moved> moved;
    moved.reserve(static_cast<std::size_t>(file.results.records()));
    for (long i = 1; i <= file.results.records(); ++i) {
        const se::ResRecord& r = file.results.at(i);
        const auto competitor = competitorOf.find(r.COMHANDLE);
        const auto race = raceOf.find(r.RACHANDLE);
        if (competitor != competitorOf.end() && race != raceOf.end()) {
            moved.push_back(Moved{competitor->second, race->second, i});
        }
    }
    std::sort(moved.begin(), moved.end(), [](const Moved& a, const Moved& b) {
        return std::pair(a.comHandle, a.racHandle) < std::pair(b.comHandle, b.racHandle);
    });
    for (const Moved& m : moved) {
        file.results.change(m.row, [&m](se::ResRecord& r) {
            se::RESQ.rec = std::move(r);
            se::RESQ.rec.COMHANDLE = m.comHandle;
            se::RESQ.rec.RACHANDLE = m.racHandle;
        });
        AddResultInOrder();
    }
    return 0;
}

// ---- Matching competitors, appending races ----------------------------------------------------------

long MergeAppendRaces(const std::string& fileName, const MatchFields& match)
{
    se::SER.serelapsedview = 1;
    se::SER.serallowfixedflights = 0;
    FileTables file;
    if (const long error = ReadFile(fileName, file); error != 0) {
        return error;
    }
    const std::vector<se::RacRecord> fileRaces = RacesByRank(file.races);
    if (!fileRaces.empty() && se::RACQ.records() >= se::kMaxRaces) {
        TellRaceLimit();
        return kRaceLimitReached;
    }
    // The file's races after the series' own, each with its own record but the new handle and rank.
    std::vector<std::pair<std::int32_t, std::int32_t>> appended; // (file race, series race)
    for (const se::RacRecord& fileRace : fileRaces) {
        const std::int32_t handle = se::AddRace();
        if (handle == 0) {
            TellRaceLimit();
            break;
        }
        se::GetRace(handle);
        const std::int32_t rank = se::RACQ.rec.RANK;
        se::RACQ.rec = fileRace;
        se::RACQ.rec.HANDLE = handle;
        se::RACQ.rec.RANK = rank;
        se::RACQ.put();
        appended.emplace_back(fileRace.HANDLE, handle);
    }
    se::RenumberRaces();

    // The series competitor of each file competitor, in the file's handle order.
    std::vector<std::pair<std::int32_t, std::int32_t>> matched; // (file competitor, series competitor)
    for (long i = 1; i <= file.competitors.records(); ++i) {
        const se::ComRecord& c = file.competitors.at(i);
        matched.emplace_back(c.HANDLE, MatchOrAdd(match, c).handle);
    }
    for (const auto& [fileCompetitor, seriesCompetitor] : matched) {
        for (const auto& [fileRace, seriesRace] : appended) {
            if (const se::ResRecord* r = FileResult(file, fileCompetitor, fileRace)) {
                PutResult(*r, seriesCompetitor, seriesRace);
            }
        }
    }
    return 0;
}

// ---- Matching competitors, the series result as one race ------------------------------------------

namespace {

std::string WholeNumberText(double value)
{
    return sv::NumberText(std::round(value));
}

} // namespace

long MergeNewRace(const std::string& fileName, const MatchFields& match, bool carriedForward, bool usePoints)
{
    se::SER.serelapsedview = 1;
    FileTables file;
    if (const long error = ReadFile(fileName, file); error != 0) {
        return error;
    }
    std::int32_t race = 0;
    if (!carriedForward) {
        race = se::AddRace();
        if (race == 0) {
            TellRaceLimit();
            return kRaceLimitReached;
        }
    }
    for (long i = 1; i <= file.competitors.records(); ++i) {
        const se::ComRecord& c = file.competitors.at(i);
        if (c.EXCLUDE != 0) {
            continue;
        }
        const MatchedCompetitor m = MatchOrAdd(match, c);
        const std::string rank = sv::NumberText(sv::TextToReal(c.RANK));
        if (carriedForward) {
            se::GetCompetitor(m.handle);
            se::COMQ.rec.CARRIEDFWD = usePoints ? WholeNumberText(sv::TextToReal(c.NETT)) : rank;
            se::COMQ.put();
            continue;
        }
        se::GetResult(m.handle, race);
        se::ResRecord result = se::RESQ.rec;
        result.RESTYPE = se::kResPlace;
        if (usePoints) {
            result.RECORDEDPOS = WholeNumberText(sv::TextToReal(c.NETT));
        } else {
            result.RECORDEDPOS = sv::TextToReal(c.TOTAL) == 0 ? std::string("0") : rank;
        }
        PutResult(result, m.handle, race);
        if (m.added && !usePoints) {
            se::GetCompetitor(m.handle);
            se::COMQ.rec.CARRIEDFWD = "0";
            se::COMQ.put();
        }
    }
    return 0;
}

} // namespace km::exchange
