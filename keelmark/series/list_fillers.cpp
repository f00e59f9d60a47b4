/*
 * Turns the records of the open series into rows that a list control can show. The code, start
 * time and wind fillers pass values through AddDistinct, which keeps the rows sorted as it
 * inserts, so no sort follows; the kind and competitor fillers append through list.rec and keep
 * the order of their source. Starts are unpacked race by race from the STARTS field.
 * FillCompetitorList sorts the competitors and moves the current COMQ record, so a caller must not
 * count on that record afterwards.
 */
#include "keelmark/series/list_fillers.h"

#include <algorithm>
#include <string>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::series {

namespace {

namespace sv = km::services;

// Inserts the value at its place in ascending byte order unless the list holds it already.
void AddDistinct(services::UQ& list, std::string_view value)
{
    const std::string text = sv::Clip(value);
    // The binary search needs rows already ascending by STR, so a list must be emptied before its
    // first value and filled only through here. With "10:00" and "12:00" present, "11:00" lands on
    // "12:00" and goes in before it.
    const auto at = std::lower_bound(list.rows.begin(), list.rows.end(), text,
                                     [](const services::UQRecord& row, const std::string& t) { return row.STR < t; });
    if (at != list.rows.end() && at->STR == text) {
        return;
    }
    services::UQRecord row;
    row.STR = text;
    list.rows.insert(at, row);
}

// One StartList serves all races, so a visitor must copy what it keeps.
template <class Visit> void ForEachStart(Visit visit)
{
    StartList starts;
    for (long r = 1; r <= RACQ.records(); ++r) {
        ReadStarts(starts, RACQ.at(r).STARTS);
        for (long s = 1; s <= starts.records(); ++s) {
            visit(starts.at(s));
        }
    }
}

void MakeFirstCurrent(services::UQ& list)
{
    // An empty list has no first row; blanking the record keeps an old value from showing.
    if (!list.get(1)) {
        list.rec = services::UQRecord{};
    }
}

} // namespace

void FillCodeList(services::UQ& list)
{
    list.free();
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        AddDistinct(list, SCRCODEQ.at(i).CODE);
    }
}

void FillStartTimeList(services::UQ& list)
{
    list.free();
    ForEachStart([&](const StartRecord& s) {
        if (!sv::IsBlank(s.STARTTIME)) {
            AddDistinct(list, s.STARTTIME);
        }
    });
    for (long i = 1; i <= RESQ.records(); ++i) {
        if (!sv::IsBlank(RESQ.at(i).STARTTIME)) {
            AddDistinct(list, RESQ.at(i).STARTTIME);
        }
    }
    MakeFirstCurrent(list);
}

void FillResultKindList(services::UQ& list)
{
    list.free();
    for (const std::int32_t kind : kResultTypeListOrder) {
        list.rec = services::UQRecord{};
        list.rec.STR = std::string(ResultTypeName(kind));
        list.rec.STR2 = std::to_string(kind);
        list.add();
    }
    MakeFirstCurrent(list);
}

void FillCompetitorList(services::UQ& list, int withoutAliases, std::int32_t exceptHandle)
{
    list.free();
    SortCompetitors();
    for (long i = 1; i <= SORTQ.records(); ++i) {
        // The record is cleared so that only HANDLE acts as the key; a handle without a competitor
        // is skipped.
        COMQ.clearRecord();
        COMQ.rec.HANDLE = SORTQ.at(i).HANDLE;
        if (!COMQ.get(ComByHandle)) {
            continue;
        }
        if ((withoutAliases != 0 && COMQ.rec.ALIAS != 0) || (exceptHandle != 0 && exceptHandle == COMQ.rec.HANDLE)) {
            continue;
        }
        list.rec = services::UQRecord{};
        list.rec.STR = CompetitorLabel();
        list.rec.STR2 = std::to_string(COMQ.rec.HANDLE);
        // ALIAS holds the handle of the boat an alias stands for; the list carries only whether it is one.
        list.rec.STR3 = COMQ.rec.ALIAS != 0 ? "1" : "0";
        list.add();
    }
    MakeFirstCurrent(list);
}

void FillWindDirList(services::UQ& list)
{
    list.free();
    ForEachStart([&](const StartRecord& s) {
        if (!sv::IsBlank(s.WINDDIR)) {
            AddDistinct(list, s.WINDDIR);
        }
    });
    if (list.records() == 0) {
        // Appended rather than passed through AddDistinct, which would put E before N and lose the
        // compass order.
        for (const char* point : {"N", "NE", "E", "SE", "S", "SW", "W", "NW"}) {
            list.rec = services::UQRecord{};
            list.rec.STR = sv::Translate(point);
            list.add();
        }
    }
}

} // namespace km::series
