/*
 * Turns two field lists into run-time tables that describe a scoring system and a result code, and
 * uses them to convert a code to and from its "|"-joined series-file text. The rest works on two
 * global tables, SCRQ and SCRCODEQ, linked by HANDLE: finding, selecting, listing, copying and
 * deleting. Each table has one record buffer, rec, through which rows are read and added, so
 * operations that move it for their own work save and restore it where the caller's current record
 * must survive. Code rows are added through AddCodeInKeyOrder, which derives KEYCODE before the
 * row is placed.
 */
#include "keelmark/series/scrq.h"

#include <algorithm>
#include <vector>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "seriesrecords/joined_parts.h"
#include "seriesrecords/series_record_parser.h"

namespace km::series {

namespace sv = km::services;
using platform::tables::Asc;
using platform::tables::FieldType;
using platform::tables::Key;

// ---- Field lists -------------------------------------------------------------------------------

namespace {

// Expands one line of the field list into one array element, so an element's index equals the
// field's place in the record and the number ScrFieldIndex gives for its label.
#define KM_SCRQ_INFO(label, type, width, order, key, multi)                                                            \
    ScrFieldInfo{TABLE_FIELD_DESC(ScrRecord, label, type, width), order, key, multi},
const std::array<ScrFieldInfo, kScrFieldCount> kScrFields{{KM_SCRQ_FIELDS(KM_SCRQ_INFO)}};
#undef KM_SCRQ_INFO

#define KM_SCRCODEQ_INFO(label, type, width, part)                                                                     \
    ScrCodeFieldInfo{TABLE_FIELD_DESC(ScrCodeRecord, label, type, width), part},
const std::array<ScrCodeFieldInfo, kScrCodeFieldCount> kScrCodeFields{{KM_SCRCODEQ_FIELDS(KM_SCRCODEQ_INFO)}};
#undef KM_SCRCODEQ_INFO

// The file orders must name each of the 73 stored places once, and the code parts each of the
// stored parts once: checked when the program is compiled.
#define KM_SCRQ_ORDER(label, type, width, order, ...) order,
constexpr std::array<int, kScrFieldCount> kScrOrders{KM_SCRQ_FIELDS(KM_SCRQ_ORDER)};
#undef KM_SCRQ_ORDER
#define KM_SCRCODEQ_PART(label, type, width, part) part,
constexpr std::array<int, kScrCodeFieldCount> kScrCodeParts{KM_SCRCODEQ_FIELDS(KM_SCRCODEQ_PART)};
#undef KM_SCRCODEQ_PART

// True when each place from first to last, outside skipFrom to skipTo, occurs exactly once and
// exactly one entry is 0. With the array sizes used below this leaves no room for a stray number:
// 73 places and one 0 fill the 74 system fields, and 17 parts less the 4 skipped, with one 0, fill
// the 14 code fields.
template <std::size_t N>
constexpr bool IsPlaceList(const std::array<int, N>& places, int first, int last, int skipFrom, int skipTo)
{
    for (int p = first; p <= last; ++p) {
        if (p >= skipFrom && p <= skipTo) {
            continue;
        }
        int seen = 0;
        for (int v : places) {
            seen += (v == p) ? 1 : 0;
        }
        if (seen != 1) {
            return false;
        }
    }
    int unstored = 0;
    for (int v : places) {
        unstored += (v == 0) ? 1 : 0;
    }
    return unstored == 1;
}
// The skip range 0 to 0 skips nothing here, because the places start at 1.
static_assert(IsPlaceList(kScrOrders, 1, 73, 0, 0), "each scr record must have one place in the file order");
static_assert(IsPlaceList(kScrCodeParts, 1, 17, 8, 11), "each scrcode part must be filled by one field");
// Pins both ends of the list and the look-up rule: HANDLE is first, FOLLOWMEDAL is last at 73 and
// is found in lower case, and an unknown label gives -1.
static_assert(ScrFieldIndex("HANDLE") == 0 && ScrFieldIndex("followmedal") == 73 && ScrFieldIndex("NOPE") == -1);

// Inverts the field list: a field with file order n goes to slot n - 1, so FOLLOWCHAMP, at record
// index 72 with order 1, lands in slot 0. HANDLE has order 0 and is left out. The assertion on
// kScrOrders ensures that no slot stays null. The pointers refer to elements of kScrFields, which
// lives as long as the program.
std::array<const ScrFieldInfo*, kScrFileFieldCount> MakeFileOrder()
{
    std::array<const ScrFieldInfo*, kScrFileFieldCount> order{};
    for (const auto& f : kScrFields) {
        if (f.fileOrder > 0) {
            order[static_cast<std::size_t>(f.fileOrder - 1)] = &f;
        }
    }
    return order;
}

} // namespace

const std::array<ScrFieldInfo, kScrFieldCount>& ScrFields()
{
    return kScrFields;
}

const ScrFieldInfo* FindScrFileKey(std::string_view key)
{
    for (const auto& f : kScrFields) {
        // HANDLE has an empty file key; without the first test an empty key from the caller would
        // match it.
        if (!f.fileKey.empty() && detail::SameLabel(f.fileKey, key)) {
            return &f;
        }
    }
    return nullptr;
}

const std::array<const ScrFieldInfo*, kScrFileFieldCount>& ScrFileOrder()
{
    // Built once, on the first call; later calls return the same array.
    static const auto order = MakeFileOrder();
    return order;
}

std::string ScrFieldText(const ScrRecord& record, const ScrFieldInfo& field)
{
    return StoredFieldText(field.desc.of(record));
}

const std::array<ScrCodeFieldInfo, kScrCodeFieldCount>& ScrCodeFields()
{
    return kScrCodeFields;
}

namespace {

// The parts of a code's "scrcode" value, its texts without trailing blanks and not yet encoded.
std::array<seriesrecords::ValuePart, kScrCodeValueParts> ScrCodeParts(const ScrCodeRecord& code)
{
    using Kind = seriesrecords::ValuePart::Kind;
    std::array<seriesrecords::ValuePart, kScrCodeValueParts> parts;
    // Parts count from 1 and the array from 0, so these are elements 7 to 10. No field claims
    // them, so the loop below leaves them alone.
    for (std::size_t p = 8; p <= 11; ++p) {
        parts[p - 1] = {Kind::AsItStands, "spare"};
    }
    for (const auto& f : kScrCodeFields) {
        // KEYCODE has part 0 and is not stored; without this test its index would be 0 - 1, far
        // outside the array.
        if (f.valuePart == 0) {
            continue;
        }
        const auto ref = f.desc.of(code);
        // The description is the one free text of a code; the others name what it does.
        const Kind kind = ref.type == FieldType::Long ? Kind::AsItStands
                          : f.desc.label == "DESC"    ? Kind::Text
                                                      : Kind::Kept;
        parts[static_cast<std::size_t>(f.valuePart - 1)] = {
            kind, ref.type == FieldType::Long ? std::to_string(ref.asLong()) : sv::Clip(ref.asText().str())};
    }
    return parts;
}

} // namespace

std::string ScrCodeValue(const ScrCodeRecord& code)
{
    std::array<seriesrecords::ValuePart, kScrCodeValueParts> parts = ScrCodeParts(code);
    return seriesrecords::JoinParts(parts, seriesrecords::kValueWidth);
}

// Builds the same parts and applies the same width as ScrCodeValue, so the record ends up with the
// texts that its written value can carry.
void FitScrCodeTexts(ScrCodeRecord& code)
{
    std::array<seriesrecords::ValuePart, kScrCodeValueParts> parts = ScrCodeParts(code);
    seriesrecords::FitValueParts(parts, seriesrecords::kValueWidth);
    for (const auto& f : kScrCodeFields) {
        // Only texts that were really shortened are written back. The parts hold clipped copies,
        // so an uncut text in the record keeps its trailing blanks.
        if (f.valuePart != 0 && parts[static_cast<std::size_t>(f.valuePart - 1)].cut) {
            f.desc.of(code).setText(parts[static_cast<std::size_t>(f.valuePart - 1)].text);
        }
    }
}

ScrCodeRecord ReadScrCodeValue(std::string_view value)
{
    ScrCodeRecord code{};
    for (const auto& f : kScrCodeFields) {
        if (f.valuePart == 0) {
            continue;
        }
        // valuePart is passed as it is, since the field number counts from 1: CODE is part 1 and
        // HANDLE part 15.
        const std::string part = sv::FieldAt("|", value, f.valuePart);
        const auto ref = f.desc.of(code);
        if (ref.type == FieldType::Long) {
            ref.asLong() = km::series::TextToWhole(part);
        } else {
            ref.setText(seriesrecords::DecodePart(part));
        }
    }
    if (code.OPTIONS == std::string_view("spare")) {
        code.OPTIONS = "";
    }
    // As the next save writes it: an older file's texts with "~" or "&#" are written as longer codes.
    FitScrCodeTexts(code);
    // Comes after the fit, which may shorten CODE: the key must be derived from the text that the
    // record finally holds.
    code.KEYCODE = CodeKey(code.CODE);
    return code;
}

// ---- Tables ------------------------------------------------------------------------------------

const Key<ScrRecord>& ScrHandleKey()
{
    // A static inside a function is built on first use, so the key exists by the time the
    // constructor of the global SCRQ asks for it. The same holds for ScrCodeKey and SCRCODEQ.
    static const Key<ScrRecord> key{Asc<&ScrRecord::HANDLE>};
    return key;
}

const Key<ScrCodeRecord>& ScrCodeKey()
{
    // HANDLE comes first, so a system's codes stand together; within a system the lower-cased key
    // orders them without regard to case.
    static const Key<ScrCodeRecord> key{Asc<&ScrCodeRecord::HANDLE>, Asc<&ScrCodeRecord::KEYCODE>};
    return key;
}

ScrList::ScrList() : Table(ScrHandleKey()) {}
ScrCodeList::ScrCodeList() : Table(ScrCodeKey()) {}

ScrList SCRQ;
ScrCodeList SCRCODEQ;

void ClearScoringTables()
{
    SCRQ.clear();
    SCRCODEQ.clear();
}

// The cut matches the width of CODE and KEYCODE, so a longer text gives the key of its first 10
// bytes: "Disqualified" becomes "disqualifi".
std::string CodeKey(std::string_view code)
{
    std::string key = sv::Lower(code);
    if (key.size() > 10) {
        key.resize(10);
    }
    return key;
}

// The caller fills list.rec first. KEYCODE has to be set before the add, because the row's place
// depends on it.
void AddCodeInKeyOrder(ScrCodeList& list)
{
    list.rec.KEYCODE = CodeKey(list.rec.CODE);
    list.add(ScrCodeKey());
}

// ---- Finding and selecting ---------------------------------------------------------------------

namespace {

// Position of the system with this handle; 0 when none.
long FindSystem(std::int32_t handle)
{
    // HANDLE is the only component of the key, so the rest of the probe can stay cleared.
    ScrRecord probe{};
    probe.HANDLE = handle;
    return SCRQ.find(ScrHandleKey(), probe);
}

bool IsTopLevel(const ScrRecord& r)
{
    return r.PARENT == 0;
}

// UQ rows sorted by one of their texts (byte order, ties in table order).
void SortRows(services::UQ& list, std::string services::UQRecord::*text)
{
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [text](const services::UQRecord& a, const services::UQRecord& b) { return a.*text < b.*text; });
}

} // namespace

platform::tables::Found SelectScoringSystem(std::int32_t handle)
{
    return SCRQ.get(FindSystem(handle));
}

std::int32_t CurrentScoringSystemHandle()
{
    return SCRQ.rec.HANDLE;
}

void SelectTopScoringSystem()
{
    // A reference, so the assignments below change the series option itself.
    std::int32_t& remembered = km::series::SER.serscoringhandle;
    const long n = FindSystem(remembered);
    // A remembered handle that now belongs to a fleet system is refused as well. If 7 is
    // remembered but has PARENT 3, the scan below picks the first top-level row and remembers its
    // handle instead.
    if (n != 0 && IsTopLevel(SCRQ.at(n))) {
        SCRQ.get(n);
        return;
    }
    // Set before the scan, so that the option is 0 when the scan finds no top-level system.
    remembered = 0;
    for (long i = 1; i <= SCRQ.records(); ++i) {
        if (IsTopLevel(SCRQ.at(i))) {
            SCRQ.get(i);
            remembered = SCRQ.rec.HANDLE;
            return;
        }
    }
}

int SelectFleetScoringSystem(std::int32_t parent, std::string_view field, std::string_view value)
{
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& r = SCRQ.at(i);
        if (r.PARENT == parent && sv::SameText(r.FIELD, field) && sv::SameText(r.VALUE, value)) {
            SCRQ.get(i);
            return 1;
        }
    }
    return 0;
}

int CountTopScoringSystems()
{
    int count = 0;
    for (long i = 1; i <= SCRQ.records(); ++i) {
        count += IsTopLevel(SCRQ.at(i)) ? 1 : 0;
    }
    return count;
}

void ListFleetScoringSystems(services::UQ& list, std::int32_t parent)
{
    list.clear();
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& r = SCRQ.at(i);
        // Top-level systems have PARENT 0, so without the second test a parent of 0 would list
        // them as fleet systems; it gives an empty list instead.
        if (r.PARENT == parent && parent != 0) {
            // Starts from a cleared row, so that nothing from the previous one is carried over.
            list.rec = services::UQRecord{};
            list.rec.STR = r.FIELD.str();
            list.rec.STR2 = r.VALUE.str();
            list.rec.INT = r.HANDLE;
            list.add();
        }
    }
    SortRows(list, &services::UQRecord::STR2);
}

void ListTopScoringSystems(services::UQ& list)
{
    list.clear();
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& r = SCRQ.at(i);
        if (IsTopLevel(r)) {
            list.rec = services::UQRecord{};
            list.rec.STR = r.NAME.str();
            list.rec.INT = r.HANDLE;
            list.add();
        }
    }
    SortRows(list, &services::UQRecord::STR);
}

// ---- Deleting and copying ----------------------------------------------------------------------

void DeleteScoringSystem(std::int32_t handle)
{
    // A copy, not a reference: the get and remove calls below reuse this buffer.
    const ScrRecord current = SCRQ.rec;
    // Handles are gathered before anything is removed, since removing rows during the scan would
    // shift the positions still to be visited.
    std::vector<std::int32_t> doomed{handle};
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& r = SCRQ.at(i);
        // The test for 0 keeps a call with handle 0 from taking every top-level system as a child.
        // The test on HANDLE keeps a system that names itself as parent from being listed twice.
        if (r.PARENT == handle && r.HANDLE != handle && handle != 0) {
            doomed.push_back(r.HANDLE);
        }
    }
    for (std::int32_t h : doomed) {
        // Looked up afresh for each handle, because earlier removals move the later rows.
        const long n = FindSystem(h);
        if (n != 0 && SCRQ.get(n)) {
            SCRQ.remove();
        }
        // Runs even when no system row was found, so codes left under that handle go too.
        DeleteSystemCodes(h, SCRCODEQ);
    }
    // If the current system was among those deleted, its old values remain in the buffer although
    // its row is gone.
    SCRQ.rec = current;
    const long n = FindSystem(current.HANDLE);
    if (n != 0) {
        // The table's pointer follows the current system again; its buffer is kept as it was.
        SCRQ.get(n);
        SCRQ.rec = current;
    }
}

int CountCodes(std::int32_t handle)
{
    int count = 0;
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        count += SCRCODEQ.at(i).HANDLE == handle ? 1 : 0;
    }
    return count;
}

void DeleteSystemCodes(std::int32_t handle, ScrCodeList& codes)
{
    const ScrCodeRecord current = codes.rec;
    // Runs backwards, so a removal shifts only rows that have already been checked.
    for (long i = codes.records(); i >= 1; --i) {
        if (codes.at(i).HANDLE == handle) {
            codes.get(i);
            codes.remove();
        }
    }
    codes.sort(ScrCodeKey());
    codes.rec = current;
}

void AddCodesToSystem(const ScrCodeList& list, std::int32_t handle)
{
    // The old codes go first, so the list replaces them rather than adding to them. This call
    // restores SCRCODEQ.rec, so the copy taken next still holds the caller's record.
    DeleteSystemCodes(handle, SCRCODEQ);
    const ScrCodeRecord current = SCRCODEQ.rec;
    for (long i = 1; i <= list.records(); ++i) {
        SCRCODEQ.rec = list.at(i);
        // The handle is replaced before the add, because it is the first part of the key that
        // places the row.
        SCRCODEQ.rec.HANDLE = handle;
        AddCodeInKeyOrder(SCRCODEQ);
    }
    SCRCODEQ.rec = current;
}

namespace {

// Empties the target and adds, in the key's order, a copy of every row of the source that `keep`
// takes. A table copied onto itself stays as it is.
template <class List, class KeyOrder, class Keep, class Add>
void RefillFrom(const List& source, List& target, const KeyOrder& key, Keep keep, Add add)
{
    // Emptying the target would otherwise empty the source before a row was copied.
    if (&source == &target) {
        return;
    }
    target.free();
    target.sort(key);
    for (long i = 1; i <= source.records(); ++i) {
        if (keep(source.at(i))) {
            // The row travels through the target's own buffer, where the add function expects it.
            // That buffer is not put back afterwards, so a caller that needs the target's current
            // record must save it.
            target.rec = source.at(i);
            add(target);
        }
    }
}

// Gives RefillFrom an add function for systems; unlike codes, they have no derived key field to
// set first.
void AddSystemInHandleOrder(ScrList& list)
{
    list.add(ScrHandleKey());
}

} // namespace

void GetSystemCodes(std::int32_t handle, ScrCodeList& list)
{
    RefillFrom(
        SCRCODEQ, list, ScrCodeKey(), [handle](const ScrCodeRecord& c) { return c.HANDLE == handle; },
        AddCodeInKeyOrder);
}

void CopyCodeList(const ScrCodeList& source, ScrCodeList& target)
{
    RefillFrom(
        source, target, ScrCodeKey(), [](const ScrCodeRecord&) { return true; }, AddCodeInKeyOrder);
}

void CopyScoringSystemList(const ScrList& source, ScrList& target)
{
    RefillFrom(
        source, target, ScrHandleKey(), [](const ScrRecord&) { return true; }, AddSystemInHandleOrder);
}

} // namespace km::series
