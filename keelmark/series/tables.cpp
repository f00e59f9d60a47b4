/*
 * Holds the open series in global tables and gives keyed access to them, field descriptors for
 * walking a record, and the ids for new entries. The look-ups share each table's one current
 * record: they fill its key fields, then load the match into it, so what a caller had there is
 * replaced. Ids come from one rising counter, which falls back to a search of the tables once it
 * is exhausted.
 */
#include "keelmark/series/tables.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"

namespace km::series {

Table<ComRecord> COMQ{ComByHandle};
Table<RacRecord> RACQ{RacByHandle};
Table<ResRecord> RESQ{ResByHandles};
Table<SortRecord> SORTQ;
Table<PrizeRecord> SERPRIZEQ;
Table<PrizeRecord> SERPRIZEQ2;
Table<UiRecord> UIQ;
Table<XtraRecord> XTRAQ{XtraByType};
Table<HandleRecord> HANDLEQ;

bool SeriesChanged = false;

namespace {

#define KM_RAC_DESC(label, type, width) TABLE_FIELD_DESC(RacRecord, label, type, width),
#define KM_RES_DESC(label, type, width) TABLE_FIELD_DESC(ResRecord, label, type, width),
#define KM_PRIZE_DESC(label, type, width) TABLE_FIELD_DESC(PrizeRecord, label, type, width),
#define KM_UI_DESC(label, type, width) TABLE_FIELD_DESC(UiRecord, label, type, width),
#define KM_XTRA_DESC(label, type, width) TABLE_FIELD_DESC(XtraRecord, label, type, width),
#define KM_COM_DESC(label, type, width, flags) TABLE_FIELD_DESC(ComRecord, label, type, width),
const FieldDesc<ComRecord> kComFields[] = {KM_COMQ_FIELDS(KM_COM_DESC)};
const FieldDesc<RacRecord> kRacFields[] = {KM_RACQ_FIELDS(KM_RAC_DESC)};
const FieldDesc<ResRecord> kResFields[] = {KM_RESQ_FIELDS(KM_RES_DESC)};
const FieldDesc<PrizeRecord> kPrizeFields[] = {KM_SERPRIZEQ_FIELDS(KM_PRIZE_DESC)};
const FieldDesc<UiRecord> kUiFields[] = {KM_UIQ_FIELDS(KM_UI_DESC)};
const FieldDesc<XtraRecord> kXtraFields[] = {KM_XTRAQ_FIELDS(KM_XTRA_DESC)};
static_assert(std::size(kComFields) == kComFieldCount);
// uiProp indexes this array up to 14, so a field added to the list means changing its limit
// together with this count.
static_assert(std::size(kUiFields) == 15);
static_assert(std::size(kResFields) == 23);

// The last id given out or raised to; NextId adds one before returning, so the first id is 1.
std::int32_t gIdCounter = 0;

} // namespace

// ReadStart accepts these same four texts for a start's FINISHES and turns others into "Place", so
// a changed spelling must change in both. An unknown type gives an empty view.
std::string_view ResultTypeName(std::int32_t restype)
{
    switch (restype) {
    case kResPlace:
        return "Place";
    case kResElapsed:
        return "Elapsed time";
    case kResCode:
        return "Code";
    case kResFinish:
        return "Finish time";
    default:
        return {};
    }
}

std::string StoredFieldText(const platform::tables::FieldRef& ref)
{
    switch (ref.type) {
    case platform::tables::FieldType::Long:
        return std::to_string(ref.asLong());
    case platform::tables::FieldType::Real:
        return km::services::NumberText(ref.asReal());
    case platform::tables::FieldType::String:
        return ref.asText().str();
    }
    return {};
}

std::span<const FieldDesc<ComRecord>> ComFieldDescs()
{
    return kComFields;
}
std::span<const FieldDesc<RacRecord>> RacFieldDescs()
{
    return kRacFields;
}
std::span<const FieldDesc<ResRecord>> ResFieldDescs()
{
    return kResFields;
}
std::span<const FieldDesc<PrizeRecord>> PrizeFieldDescs()
{
    return kPrizeFields;
}
std::span<const FieldDesc<UiRecord>> UiFieldDescs()
{
    return kUiFields;
}
std::span<const FieldDesc<XtraRecord>> XtraFieldDescs()
{
    return kXtraFields;
}

bool GetCompetitor(std::int32_t comHandle)
{
    COMQ.clearRecord();
    COMQ.rec.HANDLE = comHandle;
    return static_cast<bool>(COMQ.get(ComByHandle));
}

// Searches with a probe of its own, so COMQ.rec need not be filled with the key first. The probe
// is static to avoid building a whole record on each call.
long CompetitorPosition(std::int32_t comHandle)
{
    static ComRecord probe; // only its handle is read
    probe.HANDLE = comHandle;
    return COMQ.find(ComByHandle, probe);
}

bool GetRace(std::int32_t racHandle)
{
    RACQ.clearRecord();
    RACQ.rec.HANDLE = racHandle;
    return static_cast<bool>(RACQ.get(RacByHandle));
}

bool GetResult(std::int32_t comHandle, std::int32_t racHandle)
{
    RESQ.clearRecord();
    RESQ.rec.COMHANDLE = comHandle;
    RESQ.rec.RACHANDLE = racHandle;
    return static_cast<bool>(RESQ.get(ResByHandles));
}

namespace {

// Every handle an entry in memory names: the competitors', races' and scoring systems' own, and those
// their results, fleet systems and codes refer to.
std::vector<std::int32_t> HandlesInUse()
{
    std::vector<std::int32_t> used;
    used.reserve(static_cast<std::size_t>(COMQ.records() + RACQ.records() + 2 * SCRQ.records() + SCRCODEQ.records() +
                                          2 * RESQ.records()));
    for (long i = 1; i <= COMQ.records(); ++i) {
        used.push_back(COMQ.at(i).HANDLE);
    }
    for (long i = 1; i <= RACQ.records(); ++i) {
        used.push_back(RACQ.at(i).HANDLE);
    }
    for (long i = 1; i <= SCRQ.records(); ++i) {
        used.push_back(SCRQ.at(i).HANDLE);
        used.push_back(SCRQ.at(i).PARENT);
    }
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        used.push_back(SCRCODEQ.at(i).HANDLE);
    }
    // Handles that only a result names count too: given to a new competitor or race, such a number
    // would attach the old result to it.
    for (long i = 1; i <= RESQ.records(); ++i) {
        used.push_back(RESQ.at(i).COMHANDLE);
        used.push_back(RESQ.at(i).RACHANDLE);
    }
    return used;
}

// The lowest handle, from 1, that no entry in memory names. In memory there are far fewer entries
// than handles, so one is always left.
std::int32_t LowestFreeHandle()
{
    std::vector<std::int32_t> used = HandlesInUse();
    std::sort(used.begin(), used.end());
    std::int32_t free = 1;
    // In sorted order, 0, 1, 1, 2, 4 moves free from 1 to 2 at the first 1, passes the repeat,
    // moves to 3 at 2 and stops at 4, giving 3.
    for (const std::int32_t handle : used) {
        if (handle > free) {
            break;
        }
        if (handle == free) {
            ++free;
        }
    }
    return free;
}

} // namespace

std::int32_t NextId()
{
    // A damaged file can hold the largest handle there is, and 0 stands for "no handle": a new entry
    // numbered 0 would be dropped when the series is read again.
    if (gIdCounter == std::numeric_limits<std::int32_t>::max()) {
        // The counter stays at its maximum, so later calls search again. A new entry must be in
        // its table before the next call, or the same number is returned twice.
        return LowestFreeHandle();
    }
    return ++gIdCounter;
}

// Takes 64 bits so that a too large number is refused before it is narrowed. With the counter at
// 40, 25 returns true and changes nothing, while 57 makes the next id 58.
bool RaiseIdCounter(std::int64_t n)
{
    if (n > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    if (n > gIdCounter) {
        gIdCounter = static_cast<std::int32_t>(n);
    }
    return true;
}

std::int32_t IdCounter()
{
    return gIdCounter;
}

// A nonzero LITE gives 0 whatever n is, even one past the limit. Since n indexes from 0 and 0 is
// refused, the first field of the list cannot be read here.
std::int32_t uiProp(std::int32_t n)
{
    if (UIQ.rec.LITE != 0) {
        return 0;
    }
    if (n > 14) {
        km::services::PlainMessage("uiProp needs updating!"); // the plain box: a fault of the program
        return 0;
    }
    if (n < 1) {
        return 0;
    }
    return kUiFields[static_cast<std::size_t>(n)].of(UIQ.rec).asLong();
}

void ResetSeriesTables()
{
    COMQ.clear();
    RACQ.clear();
    RESQ.clear();
    SORTQ.clear();
    SERPRIZEQ.clear();
    SERPRIZEQ2.clear();
    UIQ.clear();
    XTRAQ.clear();
    HANDLEQ.clear();
    ClearColumns();
    ClearSeriesOptions();
    // Comes last, so a flag raised during the clearing above does not survive.
    SeriesChanged = false;
}

// Narrower than ResetSeriesTables: competitors, races, results, the rank order and SeriesChanged
// are not reset here.
void ClearSeriesGlobals()
{
    KOLQ.free();
    SERPRIZEQ.free();
    ClearSeriesOptions();
}

} // namespace km::series
