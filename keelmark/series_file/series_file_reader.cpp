#include "keelmark/series_file/series_file_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/load_fixups.h"
#include "keelmark/series_file/reader_race_keys.h"
#include "keelmark/series_file/reader_series_keys.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/log.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "platform/tables/record_memory.h"
#include "seriesrecords/records_not_read.h"
#include "seriesrecords/series_record_reader.h"

namespace km::series_file {

using namespace km::series;

namespace {

using km::series::ScrHandleKey;
using km::series::SCRQ;

std::string g_fileVersion = "1.0.0";
// What the last load told the user it left out; empty when it read the file whole.
std::string g_lastLoadLeftOut;

// ---- Entries kept current between the records of one load -------------------------------------

// While a file is loaded, the entry that the last record addressed stays current and is written
// back only when another entry is needed or the load ends: the records of one competitor, race or
// result follow each other, so each entry is looked up once.
template <class R> struct OpenEntry {
    bool open = false;
    bool fresh = false;   // in rec, not in its table yet: added when written back, so that it is copied in once
    R* inPlace = nullptr; // in its table already, where its records fill it (rec is not used)
    std::int32_t first = 0;
    std::int32_t second = 0;
    // Set once a new entry came before the last one: from then on new entries are appended in file
    // order and found again by their handles, and the table is sorted once when the load ends, instead
    // of each being inserted among the others.
    bool appending = false;
    std::unordered_map<std::uint64_t, long> positions; // entry position by handles while appending
};

struct LoadState {
    bool active = false;
    OpenEntry<ComRecord> com;
    OpenEntry<RacRecord> rac;
    OpenEntry<ResRecord> res;
    OpenEntry<km::series::ScrRecord> scr;
    OpenEntry<LRacRecord> lrac;
    OpenEntry<LResRecord> lres;
    std::unordered_set<std::int32_t> refusedRaces;
    long refusedRaceRecords = 0;
};
LoadState g_load;

// True when the entry that `record` names would follow every entry of the table. Files list their
// competitors, races and results in key order, and those tables are emptied before a load reads
// them, so a new entry is usually found to be new, and its place, without a search.
template <class R> bool PastLastEntry(const Table<R>& table, const Key<R>& key, const R& record)
{
    return table.records() > 0 && key.compare(table.at(table.records()), record) < 0;
}

// The handles of an entry as one number, for the positions of entries appended out of order.
std::uint64_t Handles(std::int32_t first, std::int32_t second)
{
    return (std::uint64_t{static_cast<std::uint32_t>(first)} << 32) | static_cast<std::uint32_t>(second);
}
std::uint64_t HandlesOf(const ComRecord& com)
{
    return Handles(com.HANDLE, 0);
}
std::uint64_t HandlesOf(const ResRecord& result)
{
    return Handles(result.COMHANDLE, result.RACHANDLE);
}

template <class R> void Flush(Table<R>& table, OpenEntry<R>& entry, const Key<R>& key)
{
    if (!entry.open) {
        return;
    }
    if (entry.inPlace != nullptr) {
        // Filled where it lies.
    } else if (!entry.fresh) {
        table.put();
    } else if (PastLastEntry(table, key, table.rec)) {
        table.add();
    } else {
        table.add(key);
    }
    entry.open = false;
    entry.fresh = false;
    entry.inPlace = nullptr;
}

template <class R>
bool StillOpen(Table<R>& table, OpenEntry<R>& entry, const Key<R>& key, std::int32_t first, std::int32_t second)
{
    if (!g_load.active) {
        return false;
    }
    if (entry.open && entry.first == first && entry.second == second) {
        return true;
    }
    Flush(table, entry, key);
    return false;
}

template <class R> void Opened(OpenEntry<R>& entry, std::int32_t first, std::int32_t second)
{
    entry.first = first;
    entry.second = second;
}

// The record that the open entry's records fill.
template <class R> R& Filled(Table<R>& table, OpenEntry<R>& entry)
{
    return entry.inPlace != nullptr ? *entry.inPlace : table.rec;
}

template <class R> void PutOpen(Table<R>& table, OpenEntry<R>& entry)
{
    if (g_load.active) {
        entry.open = true;
    } else {
        table.put();
    }
}

// Gets the entry whose key fields rec holds; adds rec in key order when there is none.
template <class R> void GetOrAdd(Table<R>& table, const Key<R>& key, OpenEntry<R>& entry)
{
    entry.fresh = false;
    entry.inPlace = nullptr;
    if (!table.get(key)) {
        table.add(key);
    }
}

// Starts appending the table's new entries in file order: the entries so far are found by their
// handles from now on.
template <class R> void StartAppending(const Table<R>& table, OpenEntry<R>& entry)
{
    entry.appending = true;
    entry.positions.reserve(static_cast<std::size_t>(table.records()) * 2);
    for (long i = 1; i <= table.records(); ++i) {
        entry.positions.emplace(HandlesOf(table.at(i)), i);
    }
}

// The same for the competitors and results, which a load empties before it reads them and which
// nothing else looks at until it ends. While a file is loaded, a new entry is added at the end of its
// table at once and filled in place; one that came before the last entry leaves the table to be
// sorted once when the load ends (FlushLoadedEntries). An entry already there is read into rec and
// written back. `keyed` is a cleared record with the entry's key fields.
template <class R> R& GetOrAddWhileLoading(Table<R>& table, const Key<R>& key, OpenEntry<R>& entry, const R& keyed)
{
    entry.fresh = false;
    entry.inPlace = nullptr;
    if (!g_load.active) {
        table.rec = keyed;
        GetOrAdd(table, key, entry);
        return table.rec;
    }
    if (!entry.appending) {
        if (table.records() == 0 || PastLastEntry(table, key, keyed)) {
            entry.inPlace = &table.addToFill(keyed);
            return *entry.inPlace;
        }
        table.rec = keyed;
        if (table.get(key)) {
            return table.rec;
        }
        if (!table.inOrderOf(key)) {
            // Entries in no known order (a load that keeps what the tables held): added where they
            // belong among them when written back.
            entry.fresh = true;
            return table.rec;
        }
        StartAppending(table, entry);
    }
    const auto [at, added] = entry.positions.try_emplace(HandlesOf(keyed), table.records() + 1);
    if (added) {
        entry.inPlace = &table.addToFill(keyed);
        return *entry.inPlace;
    }
    table.get(at->second);
    return table.rec;
}

// Sorts a table whose load appended entries out of order, once.
template <class R> void SortAppended(Table<R>& table, OpenEntry<R>& entry, const Key<R>& key)
{
    if (entry.appending) {
        table.sort(key);
        entry.appending = false;
        entry.positions = {};
    }
}

// Every character below a space is taken out (line breaks, tabs, the CR of the record end). A text
// without any stays where it is; one with some is copied into `stripped`.
bool IsVersionKey(std::string_view key)
{
    // Asked of every record: only a key of the right length, blanks aside, can be it.
    constexpr std::string_view kVersionKey = "SerVersion";
    return key.size() >= kVersionKey.size() && services::SameText(key, kVersionKey);
}

} // namespace

// ---- Get-or-add helpers -----------------------------------------------------------------------------

ComRecord& FindOrAddCompetitor(const RecordContext& ctx)
{
    if (StillOpen(COMQ, g_load.com, ComByHandle, ctx.comHandle, 0)) {
        return Filled(COMQ, g_load.com);
    }
    static ComRecord keyed; // cleared but for the handle
    keyed.HANDLE = ctx.comHandle;
    ComRecord& com = GetOrAddWhileLoading(COMQ, ComByHandle, g_load.com, keyed);
    Opened(g_load.com, ctx.comHandle, 0);
    return com;
}
void PutCompetitor()
{
    PutOpen(COMQ, g_load.com);
}

bool FindOrAddRace(const RecordContext& ctx)
{
    if (StillOpen(RACQ, g_load.rac, RacByHandle, ctx.racHandle, 0)) {
        return true;
    }
    g_load.rac.fresh = false;
    RACQ.clearRecord();
    RACQ.rec.HANDLE = ctx.racHandle;
    if (!RACQ.get(RacByHandle)) {
        if (g_load.active && RACQ.records() >= kMaxRaces) {
            // A series holds at most 250 races: the races beyond are not read, nor their results.
            if (g_load.refusedRaces.insert(ctx.racHandle).second) {
                services::AddToLog("More than 250 races in file: race " + std::to_string(ctx.racHandle) + " not read");
            }
            ++g_load.refusedRaceRecords;
            return false;
        }
        RACQ.clearRecord();
        RACQ.rec.HANDLE = ctx.racHandle;
        if (g_load.active) {
            g_load.rac.fresh = true;
        } else {
            RACQ.add(RacByHandle);
        }
    }
    Opened(g_load.rac, ctx.racHandle, 0);
    return true;
}
void PutRace()
{
    PutOpen(RACQ, g_load.rac);
}

ResRecord* FindOrAddResult(const RecordContext& ctx)
{
    if (StillOpen(RESQ, g_load.res, ResByHandles, ctx.comHandle, ctx.racHandle)) {
        return &Filled(RESQ, g_load.res);
    }
    if (g_load.active && g_load.refusedRaces.count(ctx.racHandle) != 0) {
        ++g_load.refusedRaceRecords;
        return nullptr;
    }
    static ResRecord keyed; // cleared but for the handles
    keyed.COMHANDLE = ctx.comHandle;
    keyed.RACHANDLE = ctx.racHandle;
    ResRecord& result = GetOrAddWhileLoading(RESQ, ResByHandles, g_load.res, keyed);
    Opened(g_load.res, ctx.comHandle, ctx.racHandle);
    // The results before this one are read whole: their columns are taken while they are at hand.
    km::series::LoadedResultColumns().loadedUpTo(RESQ.records() - 1,
                                                 g_load.res.inPlace != nullptr && !g_load.res.appending);
    return &result;
}
void PutResult()
{
    PutOpen(RESQ, g_load.res);
}

void FindOrAddScoringSystem(const RecordContext& ctx)
{
    if (StillOpen(SCRQ, g_load.scr, ScrHandleKey(), ctx.comHandle, 0)) {
        return;
    }
    SCRQ.clearRecord();
    SCRQ.rec.HANDLE = ctx.comHandle;
    GetOrAdd(SCRQ, ScrHandleKey(), g_load.scr);
    Opened(g_load.scr, ctx.comHandle, 0);
}
void PutScoringSystem()
{
    PutOpen(SCRQ, g_load.scr);
}

void FindOrAddLegacyRace(const RecordContext& ctx)
{
    if (StillOpen(LRACQ, g_load.lrac, LRacByHandle, ctx.racHandle, 0)) {
        return;
    }
    LRACQ.clearRecord();
    LRACQ.rec.HANDLE = ctx.racHandle;
    GetOrAdd(LRACQ, LRacByHandle, g_load.lrac);
    Opened(g_load.lrac, ctx.racHandle, 0);
}
void PutLegacyRace()
{
    PutOpen(LRACQ, g_load.lrac);
}

void FindOrAddLegacyResult(const RecordContext& ctx)
{
    if (StillOpen(LRESQ, g_load.lres, LResByHandles, ctx.comHandle, ctx.racHandle)) {
        return;
    }
    LRESQ.clearRecord();
    LRESQ.rec.COMHANDLE = ctx.comHandle;
    LRESQ.rec.RACHANDLE = ctx.racHandle;
    GetOrAdd(LRESQ, LResByHandles, g_load.lres);
    Opened(g_load.lres, ctx.comHandle, ctx.racHandle);
}
void PutLegacyResult()
{
    PutOpen(LRESQ, g_load.lres);
}

void FlushLoadedEntries()
{
    Flush(COMQ, g_load.com, ComByHandle);
    Flush(RACQ, g_load.rac, RacByHandle);
    Flush(RESQ, g_load.res, ResByHandles);
    Flush(SCRQ, g_load.scr, ScrHandleKey());
    Flush(LRACQ, g_load.lrac, LRacByHandle);
    Flush(LRESQ, g_load.lres, LResByHandles);
    SortAppended(COMQ, g_load.com, ComByHandle);
    SortAppended(RESQ, g_load.res, ResByHandles);
}

// ---- Small rules ------------------------------------------------------------------------------------

std::string YesNoText(std::string_view defaultText, std::string_view value)
{
    if (services::SameText(value, "Yes") || services::SameText(value, "1")) {
        return "Yes";
    }
    if (services::SameText(value, "No") || services::SameText(value, "0")) {
        return "No";
    }
    return std::string(defaultText);
}

void NoteRecentSeries(const std::string& fileName)
{
    services::UpdateRecentFiles("", fileName);
}

const std::string& WhatTheLastLoadLeftOut()
{
    return g_lastLoadLeftOut;
}

const std::string& FileVersionOfLoad()
{
    return g_fileVersion;
}

void ResetLoadState()
{
    g_fileVersion = "1.0.0";
    g_lastLoadLeftOut.clear();
    g_load = LoadState{};
}

// ---- One record -------------------------------------------------------------------------------------

namespace {

// What became of one record.
enum class RecordRead {
    NotKnown,         // its key is none of the series file's (or was not allowed)
    Read,             // applied
    Damaged,          // not applied: it lacks a field its key needs, or a number field holds no number
    HandleOutOfRange, // not applied: a handle names nothing (logged)
};

// Applies one record; `fromFile` as in RecordContext.
RecordRead ReadRecord(const seriesrecords::SeriesRecord& record, bool seriesKeys, bool recordKeys, bool fromFile)
{
    const std::string_view key = record.key;
    const std::string_view value = record.value;
    const std::int64_t comHandle = record.firstHandle;
    const std::int64_t racHandle = record.secondHandle;
    if (!seriesrecords::IsHandle(comHandle) || !seriesrecords::IsHandle(racHandle)) {
        services::AddToLog("Handle out of range in file = " + services::Trimmed(key) + " " + std::to_string(comHandle) +
                           " " + std::to_string(racHandle));
        return RecordRead::HandleOutOfRange;
    }
    RaiseIdCounter(comHandle);
    RaiseIdCounter(racHandle);

    static RecordContext ctx; // one record at a time
    ctx.comHandle = static_cast<std::int32_t>(comHandle);
    ctx.racHandle = static_cast<std::int32_t>(racHandle);
    const std::string_view v = value.substr(0, seriesrecords::kValueWidth);
    ctx.value = AppliedValue(v);
    std::string_view k = key.substr(0, seriesrecords::kPropertyWidth);
    while (!k.empty() && k.front() == ' ') {
        k.remove_prefix(1);
    }
    ctx.seriesKeyApplied = false;
    ctx.recordKeyApplied = false;
    ctx.fields = record.fields;
    ctx.fromFile = fromFile;
    ctx.damaged = false;
    const auto outcome = [&](bool applied) {
        return ctx.damaged ? RecordRead::Damaged : applied ? RecordRead::Read : RecordRead::NotKnown;
    };
    // The keys that most records hold are read at once, as they stand: each is plain lower case, so a
    // key found among them needs no look for capitals. None of them is a series-level key.
    ctx.key = k;
    if (recordKeys && ReadFrequentRecordKey(ctx)) {
        return outcome(ctx.recordKeyApplied);
    }
    // Keys are mostly written in lower case already: only one with a capital is copied to lower it.
    const bool lower = std::none_of(
        k.begin(), k.end(), [](char c) { return (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 128; });
    if (!lower) {
        static std::string lowered;
        lowered.assign(k);
        for (char& c : lowered) {
            c = services::LowerChar(c);
        }
        ctx.key = lowered;
        // A key written with capitals is still one of the frequent keys once lowered.
        if (recordKeys && ReadFrequentRecordKey(ctx)) {
            return outcome(ctx.recordKeyApplied);
        }
    }
    // Leading blanks are gone: only a key that is empty or starts with another blank can be blank.
    if (ctx.key.empty() || ((ctx.key.front() == '\t' || ctx.key.front() == '\0') && services::IsBlank(ctx.key))) {
        return RecordRead::NotKnown;
    }
    // Only the extra records look at the short value: the first 100 characters without trailing blanks.
    ctx.shortValue = std::string_view();
    if (ctx.key == "xtra") {
        ctx.shortValue = v.substr(0, 100);
        while (!ctx.shortValue.empty() && ctx.shortValue.back() == ' ') {
            ctx.shortValue.remove_suffix(1);
        }
    }
    if (seriesKeys) {
        ReadSeriesKey(ctx);
        if (ctx.seriesKeyApplied) {
            return outcome(true);
        }
    }
    if (recordKeys) {
        ReadRaceResultKey(ctx);
    }
    return outcome(ctx.recordKeyApplied);
}

} // namespace

bool ReadSeriesRecord(std::string_view key, std::string_view value, std::int64_t comHandle, std::int64_t racHandle,
                      bool seriesKeys, bool recordKeys)
{
    return ReadRecord({key, value, comHandle, racHandle}, seriesKeys, recordKeys, false) == RecordRead::Read;
}

// ---- Loading ----------------------------------------------------------------------------------------

namespace {

void ResetBeforeLoad(bool resetSettings, bool resetData)
{
    if (resetData) {
        COMQ.free();
        RACQ.free();
        RESQ.free();
    }
    if (resetSettings) {
        SERPRIZEQ.free();
        SCRQ.free();
        SCRQ.clearRecord();
        km::series::SCRCODEQ.free();
        UIQ.free();
        XTRAQ.free();
        // The file's column records describe the set-aside columns too: what an earlier series set
        // aside would otherwise be merged in twice.
        KOLQ.free();
        DefaultColumns();
    }
    // Legacy data belongs to the file being read: what an earlier load left is never converted again.
    ResetLegacyData();
}

struct AppliedRecords {
    seriesrecords::RecordsNotRead notRead; // damaged records, the end of the data; the races are added after
    long read = 0;                         // records read whole
    long known = 0;                        // of those, the records whose key is one of the series file's
};

// Applies every record of the bytes.
AppliedRecords ApplyRecords(std::string_view bytes, bool resetSettings, bool resetData)
{
    seriesrecords::SeriesRecordReader reader(bytes);
    seriesrecords::SeriesRecord record;
    AppliedRecords applied;
    const auto damaged = [&](bool alreadyLogged) {
        const std::string key = services::Trimmed(record.key);
        if (!alreadyLogged) {
            services::AddToLog("Damaged record in file at line " + std::to_string(reader.lineNumber()) +
                               " not read = " + key);
        }
        applied.notRead.addDamaged(reader.lineNumber(), key);
    };
    for (;;) {
        const auto status = reader.next(record);
        if (status == seriesrecords::SeriesRecordReader::Status::End) {
            break;
        }
        if (status == seriesrecords::SeriesRecordReader::Status::Damaged) {
            damaged(false);
            continue;
        }
        ++applied.read;
        switch (ReadRecord(record, resetSettings, resetData, true)) {
        case RecordRead::Read:
            ++applied.known;
            break;
        case RecordRead::Damaged:
            damaged(false);
            break;
        case RecordRead::HandleOutOfRange:
            damaged(true);
            break;
        case RecordRead::NotKnown:
            // A key that holds only a key's characters once those below a space are taken out is
            // read as that key; when the full load finds it none of the file's, a byte went wrong in it.
            if (record.keyCleaned && resetSettings && resetData) {
                damaged(false);
            }
            break;
        }
        // The pointer turns at most every 6 hundredths of a second; asking every 64 records is as often.
        if ((reader.recordNumber() & 63) == 0) {
            services::SpinBusyCursor();
        }
        if (IsVersionKey(record.key) && !services::IsBlank(record.value)) {
            g_fileVersion = services::Trimmed(record.value).substr(0, 20);
        }
    }
    applied.notRead.endedInsideRecord = reader.endedInsideRecord();
    applied.notRead.earlyEndMarkLine = reader.earlyEndMarkLine();
    if (applied.notRead.earlyEndMarkLine > 0) {
        services::AddToLog("End-of-file mark in file at line " + std::to_string(applied.notRead.earlyEndMarkLine) +
                           ": the records after it not read");
    }
    return applied;
}

// Handle 0 stands for "no scoring system" (the parent of a top-level system, no system chosen), so a
// system read from records without a handle (a damaged file) could never be a parent: fleet systems
// made under it would read back as orphans and be dropped. It takes a fresh handle, with its codes.
void NumberUnnumberedScoringSystem()
{
    SCRQ.clearRecord();
    if (!SCRQ.get(ScrHandleKey())) {
        return;
    }
    km::series::ScrRecord system = SCRQ.rec;
    SCRQ.remove();
    system.HANDLE = NextId();
    SCRQ.rec = system;
    SCRQ.add(ScrHandleKey());
    auto& codes = km::series::SCRCODEQ;
    std::vector<km::series::ScrCodeRecord> moved;
    for (long i = codes.records(); i >= 1; --i) {
        if (codes.at(i).HANDLE == 0) {
            codes.get(i);
            moved.insert(moved.begin(), codes.rec);
            codes.remove();
        }
    }
    for (const auto& code : moved) {
        codes.rec = code;
        codes.rec.HANDLE = system.HANDLE;
        km::series::AddCodeInKeyOrder(codes);
    }
}

// True when the bytes hold no record: nothing but blanks and line ends before the end-of-file mark.
bool HoldsNoRecord(std::string_view bytes)
{
    for (const char c : bytes) {
        if (c == '\x1a') {
            return true;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

// Why a file of which not one series record was read is not opened. A file whose data ends at once,
// at an end-of-file mark that records follow, is not empty: it says where the data ends.
std::string WhyNoRecordWasRead(std::string_view bytes, long earlyEndMarkLine)
{
    if (!HoldsNoRecord(bytes)) {
        return services::Translate("It is not a series file: not one of its records could be read.");
    }
    if (earlyEndMarkLine > 0) {
        return services::Translate("This series file ends at once, at an end-of-file mark (Ctrl-Z) on line") + " " +
               std::to_string(earlyEndMarkLine) + ": " +
               services::Translate("the records after that line were not read.");
    }
    return services::Translate("The file is empty.");
}

// No series comes near this size; a larger file is not read at all.
constexpr std::size_t kLargestSeriesFile = std::size_t{512} << 20;

// Whether one of the whole records of the bytes (the start of a file) is a series record. What the
// records change is applied to the tables, which the caller empties again.
bool HoldsSeriesRecord(std::string_view bytes, bool resetSettings, bool resetData)
{
    const std::size_t lastLine = bytes.rfind('\n');
    seriesrecords::SeriesRecordReader reader(bytes.substr(0, lastLine == std::string_view::npos ? 0 : lastLine + 1));
    seriesrecords::SeriesRecord record;
    g_load = LoadState{};
    g_load.active = true;
    bool found = false;
    for (;;) {
        const auto status = reader.next(record);
        if (status == seriesrecords::SeriesRecordReader::Status::End) {
            break;
        }
        if (status == seriesrecords::SeriesRecordReader::Status::Damaged) {
            continue;
        }
        if (ReadSeriesRecord(record.key, record.value, record.firstHandle, record.secondHandle, resetSettings,
                             resetData)) {
            found = true;
            break;
        }
    }
    g_load = LoadState{};
    return found;
}

// The bytes of a series file read whole. A large file's bytes lie in memory mapped for them in large
// pages (platform::tables::AllocateFillBuffer): first touched a few large pages at a time rather than
// thousands of small ones, which a load of a large series otherwise spends much of its time on.
class FileBytes {
public:
    explicit FileBytes(std::size_t expected) { grow(expected); }
    ~FileBytes() { platform::tables::FreeFillBuffer(data_, room_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // A file that grew since its size was asked takes a larger buffer.
    void append(std::string_view more)
    {
        if (more.size() > room_ - size_) {
            grow(std::max(size_ + more.size(), 2 * room_));
        }
        std::memcpy(data_ + size_, more.data(), more.size());
        size_ += more.size();
    }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }

private:
    void grow(std::size_t bytes)
    {
        std::size_t room = 0;
        auto* data = static_cast<char*>(platform::tables::AllocateFillBuffer(bytes, room));
        if (size_ > 0) {
            std::memcpy(data, data_, size_);
        }
        platform::tables::FreeFillBuffer(data_, room_);
        data_ = data;
        room_ = room;
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t room_ = 0;
};

// The one message of a series file that could not be opened: which file, and why.
void CouldNotOpen(const std::string& fileName, const std::string& reason)
{
    services::ClearBusyCursor();
    km::services::MyMessage(services::Translate("Could not open") + " " + fileName + "\r\n" + reason);
}

// Why a name that is no regular file (nor a folder) is not read.
std::string NotAFile(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return services::Translate("It is a device, not a file.");
    case std::filesystem::file_type::fifo:
        return services::Translate("It is a pipe, not a file.");
    case std::filesystem::file_type::socket:
        return services::Translate("It is a socket, not a file.");
    default:
        return services::Translate("It is not a regular file.");
    }
}

// Reads the bytes of a series. A file of which not one record is a series record (an empty file,
// any other text file, a damaged one) is refused rather than opened as an empty series: what it read
// is emptied again.
// The lines beginning in the bytes that can hold a record: those that begin with a character above a
// blank. Blank lines, and blanks that pad a file out, hold none. The first byte begins a line only
// when `first` says so.
std::size_t RecordLines(std::string_view bytes, bool first)
{
    std::size_t lines = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (!first) {
        const void* lineEnd = std::memchr(at, '\n', bytes.size());
        at = lineEnd == nullptr ? end : static_cast<const char*>(lineEnd) + 1;
    }
    while (at != end) {
        lines += static_cast<unsigned char>(*at) > ' ' ? 1 : 0;
        const void* lineEnd = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (lineEnd == nullptr) {
            break;
        }
        at = static_cast<const char*>(lineEnd) + 1;
    }
    return lines;
}

// The lines of the bytes that can hold a record, about: in a large file, those of evenly spaced
// stretches, in proportion, which costs the load next to nothing and still sees what share of the
// file pads it out.
std::size_t RecordLinesAbout(std::string_view bytes)
{
    constexpr std::size_t kStretch = 4096;
    constexpr std::size_t kStretches = 64;
    constexpr std::size_t kSampled = kStretch * kStretches;
    if (bytes.size() <= kSampled) {
        return RecordLines(bytes, true);
    }
    std::size_t lines = 0;
    for (std::size_t k = 0; k < kStretches; ++k) {
        lines += RecordLines(bytes.substr(k * (bytes.size() / kStretches), kStretch), k == 0);
    }
    return lines * bytes.size() / kSampled;
}

// The results a file of `bytes` holds, about, for the room the tables take before the load
// (Table::expect): a result takes at least four records of the file, some 150 bytes; a competitor
// its own records and those of its results (some 6 KB in 40 races), as many as 32 results do.
// Taking too few only leaves the tables to grow as they would; taking too many fills memory that the
// series never uses until the load ends, so bytes that hold no record (a file padded with blanks)
// count for nothing.
constexpr std::size_t kFileBytesPerResult = 128;
constexpr std::size_t kRecordLinesPerResult = 4;
constexpr std::size_t kResultsPerCompetitor = 32;

std::size_t ExpectedResults(std::string_view bytes)
{
    return std::min(bytes.size() / kFileBytesPerResult, RecordLinesAbout(bytes) / kRecordLinesPerResult);
}

long ReadBytes(bool resetSettings, bool resetData, std::string_view bytes, const std::string* fileName = nullptr)
{
    g_load = LoadState{};
    g_load.active = true;
    if (resetData) {
        const std::size_t results = ExpectedResults(bytes);
        COMQ.expect(results / kResultsPerCompetitor);
        RESQ.expect(results);
        km::series::LoadedResultColumns().startLoad(results);
    }
    const AppliedRecords applied = ApplyRecords(bytes, resetSettings, resetData);
    FlushLoadedEntries();
    // The largest tables: what they hold now is about what they keep.
    COMQ.fitMemory();
    RESQ.fitMemory();
    km::series::LoadedResultColumns().finishLoad();
    if (resetSettings) {
        NumberUnnumberedScoringSystem();
    }
    seriesrecords::RecordsNotRead notRead = applied.notRead;
    notRead.refusedRaces = static_cast<long>(g_load.refusedRaces.size());
    g_load = LoadState{};
    if (fileName != nullptr && applied.known == 0 && resetSettings && resetData) {
        ResetBeforeLoad(resetSettings, resetData);
        CouldNotOpen(*fileName, WhyNoRecordWasRead(bytes, notRead.earlyEndMarkLine));
        return kNotSeriesFile;
    }

    if (resetSettings && resetData) {
        FixUpLoadedSeries();
    }
    if (services::SameText(g_fileVersion, "1.57")) {
        services::OnceMessage(
            services::Translate("Please read the help file Getting Started topic about the changes made "
                                "to Keelmark since version 1.57.  The fleet concept has been "
                                "generalised and you can now apply more than one scoring system.  You "
                                "can view the help file by clicking F1 or using the Help+Contents menu "
                                "item."),
            services::Translate("Upgrading from 1.57"), "v157");
    }
    RenumberColumns(true);
    MergeColumns();
    RenumberRaces();
    // The log book is one of the program's windows: a program whose messages go to standard error
    // (score-series, publish-series) shows none, so its message points to none.
    const seriesrecords::LogBook logBook = services::GetMessageMode() == services::MessageMode::Headless
                                               ? seriesrecords::LogBook::None
                                               : seriesrecords::LogBook::ListsThem;
    g_lastLoadLeftOut = seriesrecords::WhatWasNotRead(notRead, logBook, &services::Translate);
    if (!g_lastLoadLeftOut.empty()) {
        km::services::MyMessage(g_lastLoadLeftOut);
    }
    services::ClearBusyCursor();
    return 0;
}

} // namespace

long LoadSeries(const std::string& fileName, bool resetSettings, bool resetData, bool remember)
{
    const services::SettingsBatch oneWrite; // the recent files and what the load remembers
    g_fileVersion = "1.0.0";
    g_lastLoadLeftOut.clear();
    if (!resetSettings && !resetData) {
        km::services::MyMessage(services::Translate("Null load from file.  Please report this message."));
        return 1;
    }
    ResetBeforeLoad(resetSettings, resetData);

    // A file that is not read at all, or not on, is told why.
    const auto notRead = [&](const std::string& reason) {
        ResetBeforeLoad(resetSettings, resetData);
        CouldNotOpen(fileName, reason);
        return kNotSeriesFile;
    };
    // Said with the span that was looked through, so that a file whose first record alone is longer
    // (a huge first value) is told why it was not read on.
    const auto notSeriesFile = [&] {
        return notRead(services::Translate("It is not a series file: not one record could be read in its first") + " " +
                       std::to_string(kFirstRecordsSpan >> 10) + " KB.");
    };
    const auto tooLarge = [&] {
        return notRead(services::Translate("It is too large to be a series file: it holds more than") + " " +
                       std::to_string(kLargestSeriesFile >> 20) + " MB.");
    };
    // A device, a pipe or a socket is no series file, whatever it would give: it is not read at all,
    // nor is a file larger than any series can be. (A folder fails to open, with the system's reason.)
    const std::filesystem::path native = platform::files::ToNativePath(fileName);
    std::error_code statusError;
    const auto status = std::filesystem::status(native, statusError);
    if (!statusError && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        return notRead(NotAFile(status.type()));
    }
    platform::files::InputBytes input;
    const platform::files::FileError opened = input.open(fileName);
    if (opened.failed()) {
        CouldNotOpen(fileName, opened.reason());
        return opened.code;
    }
    // One buffer of the file's size: growing it step by step would copy and first touch it twice over.
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(native, sizeError);
    if (!sizeError && fileSize > kLargestSeriesFile) {
        return tooLarge();
    }
    FileBytes bytes(sizeError ? 0 : static_cast<std::size_t>(fileSize));
    bool firstRecordsRead = !(resetSettings && resetData);
    for (;;) {
        const std::string_view chunk = input.buffered();
        if (chunk.empty()) {
            break;
        }
        bytes.append(chunk);
        input.skip(chunk.size());
        // The file may have grown since its size was asked.
        if (bytes.size() > kLargestSeriesFile) {
            return tooLarge();
        }
        if (!firstRecordsRead && bytes.size() >= kFirstRecordsSpan) {
            firstRecordsRead = true;
            const bool series = HoldsSeriesRecord(bytes.view(), resetSettings, resetData);
            ResetBeforeLoad(resetSettings, resetData);
            if (!series) {
                return notSeriesFile();
            }
        }
    }
    const bool notOpen = input.error().code == platform::files::kFileNotOpen;
    const std::string errorText = input.error().reason();
    input.close();
    if (notOpen) {
        // What was read stays in the tables; the repairs do not run.
        g_load = LoadState{};
        g_load.active = true;
        (void)ApplyRecords(bytes.view(), resetSettings, resetData);
        FlushLoadedEntries();
        g_load = LoadState{};
        CouldNotOpen(fileName, errorText);
        return platform::files::kFileNotOpen;
    }
    const long result = ReadBytes(resetSettings, resetData, bytes.view(), &fileName);
    // Only a series that was read joins the recent list: a file that is not one would only fail again.
    if (result == 0 && remember && resetSettings && resetData) {
        NoteRecentSeries(fileName);
    }
    return result;
}

std::string AsReadFromFile(std::string_view field)
{
    return seriesrecords::TextAsRead(field);
}

std::string ValueAsReadFromFile(std::string_view key, std::string_view value)
{
    std::string stripped;
    return std::string(seriesrecords::ValueAsRead(key, value, stripped));
}

long LoadSeriesFromText(std::string text, bool resetSettings, bool resetData)
{
    g_fileVersion = "1.0.0";
    g_lastLoadLeftOut.clear();
    if (!resetSettings && !resetData) {
        km::services::MyMessage(services::Translate("Null load from file.  Please report this message."));
        return 1;
    }
    ResetBeforeLoad(resetSettings, resetData);
    return ReadBytes(resetSettings, resetData, text);
}

} // namespace km::series_file
