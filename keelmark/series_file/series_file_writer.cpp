#include "keelmark/series_file/series_file_writer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_emitter.h"
#include "keelmark/series_file/series_file_kind.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/delimited.h"
#include "platform/files/file_system.h"
#include "platform/link/message_numbers.h"
#include "seriesrecords/column_record.h"
#include "seriesrecords/series_record_parser.h"

namespace km::series_file {

using namespace km::series;

SeriesRecord BLWF;
km::services::Slot<void()> HelperTextStart("start of the helper link's series text");
km::services::Slot<bool(const SeriesRecord& record)> HelperTextRecord("helper link's series text");

namespace {

namespace sv = km::services;
using detail::SeriesEmitter;
using km::series::SCRCODEQ;
using km::series::SCRQ;
using platform::link::Msg;
using platform::link::NumberOf;

SeriesEmitter* g_emitter = nullptr;

// ---- Building one record --------------------------------------------------------------------------

// A whole number as the series file writes it, in `buffer`.
std::string_view NumberText(std::int64_t value, char (&buffer)[24])
{
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

// A stored multi-line text: every LF becomes "|", every CR is dropped.
void SetMultiLine(std::string& field, std::string_view text)
{
    field.clear();
    for (const char c : text) {
        if (c == '\n') {
            field += '|';
        } else if (c != '\r') {
            field += c;
        }
    }
}

void Cut(std::string& value)
{
    if (value.size() > seriesrecords::kValueWidth) {
        value.resize(seriesrecords::kValueWidth);
    }
}

std::string_view Cut(std::string_view value)
{
    return value.substr(0, seriesrecords::kValueWidth);
}

// Emits the competitor records of `com` (not "comphigh"), each with the competitor's handle.
bool EmitCompetitorFields(SeriesEmitter& emitter, const ComRecord& com, std::string& scratch)
{
    char handleBuffer[24];
    const std::string_view handle = NumberText(com.HANDLE, handleBuffer);
    for (const ComField* field : ComFileFields()) {
        if (field->key.empty()) {
            continue; // "comphigh" ends the competitor's records
        }
        // Texts are read in place; only numbers and multi-line texts are built.
        const platform::tables::FieldRef ref = field->desc.of(com);
        std::string_view value;
        if (ref.type != platform::tables::FieldType::String) {
            scratch = CompFieldText(com, *field);
            value = scratch;
        } else if (field->multiLine) {
            SetMultiLine(scratch, ref.asText().view());
            value = scratch;
        } else {
            value = ref.asText().view();
        }
        if (emitter.emitRecord(field->fileKey, Cut(value), handle, {}, {})) {
            return true;
        }
    }
    return false;
}

// ---- The series file ------------------------------------------------------------------------------

// Whether a record of this value is left out of the file (blank: spaces, tabs and zero bytes only).
// The first byte decides for nearly every value.
bool SkippedValue(std::string_view value)
{
    return value.empty() || (static_cast<unsigned char>(value.front()) <= ' ' && sv::IsBlank(value));
}

// The openings and closings of records are copied as whole blocks of this many bytes, which spares a
// copy of a few bytes its length's branches; the bytes past the end are written over next.
constexpr std::size_t kBlock = 32;
// The room of an entry's closing: two handles of up to 20 bytes and 9 more, and a whole block.
constexpr std::size_t kClosingRoom = 64;
static_assert(kClosingRoom >= kBlock);

// The opening of a key's records ("\"rflt\",\""), with room past it to be copied as one block.
struct Opening {
    explicit Opening(std::string_view key) : text("\"" + std::string(key) + "\",\""), size(text.size())
    {
        text.resize(size + kBlock);
    }
    std::string text;
    std::size_t size;
};

// One record of an entry, laid out straight from its field: its key's opening and its value as held,
// already cut at the value width.
struct FileField {
    const Opening* opening;
    std::string_view value;
};

// The longest of some openings, so that an entry of them takes its room at one reckoning.
std::size_t LongestOpening(std::span<const Opening> openings)
{
    std::size_t longest = 0;
    for (const Opening& opening : openings) {
        longest = std::max(longest, opening.size);
    }
    return longest;
}

// Copies `size` bytes from `from`, which has at least kBlock readable bytes, to `out`, which has room
// for at least `size` + kBlock bytes. Gives the end of the copy.
char* CopyBlock(char* out, const char* from, std::size_t size)
{
    if (size <= kBlock) {
        std::memcpy(out, from, kBlock); // a copy of known length, made inline
    } else {
        std::memcpy(out, from, size);
    }
    return out + size;
}

// The end of each record of an entry: its handles, each written or left empty, and CR LF.
std::string_view Closing(char (&buffer)[kClosingRoom], bool showCom, std::int64_t com, bool showRac, std::int64_t rac)
{
    char* out = buffer;
    *out++ = '"';
    *out++ = ',';
    *out++ = '"';
    if (showCom) {
        out = std::to_chars(out, out + 20, com).ptr; // a sign and 19 digits at most
    }
    *out++ = '"';
    *out++ = ',';
    *out++ = '"';
    if (showRac) {
        out = std::to_chars(out, out + 20, rac).ptr;
    }
    *out++ = '"';
    *out++ = '\r';
    *out++ = '\n';
    return {buffer, static_cast<std::size_t>(out - buffer)};
}

class FileEmitter : public SeriesEmitter {
public:
    bool record(std::string_view jsonKey) override
    {
        return emitRecord(BLWF.PROPERTY, BLWF.VALUE, BLWF.COMHANDLE, BLWF.RACHANDLE, jsonKey);
    }
    bool emitRecord(std::string_view key, std::string_view value, std::string_view comHandle,
                    std::string_view racHandle, std::string_view) override
    {
        if ((++count & 63) == 0) {
            sv::SpinBusyCursor(); // turns at most every 6 hundredths of a second anyway
        }
        if (!written_.set(key, value, comHandle, racHandle)) {
            return false;
        }
        return failed(writer.append(written_.fields));
    }

    // The records of one entry (a result's nineteen, a competitor's, a race's), all ending in
    // `closing`, laid out at one reservation of the file's buffer: the same bytes as emitRecord gives
    // for each, without a record's texts built and handed over one by one. A failed write is
    // counted at the entry's last record. `closing` lies in a buffer of kClosingRoom bytes (Closing);
    // no opening of the fields is longer than `longestOpening`. The room is reckoned for the longest
    // record each field could make (a value of the full width, every byte a doubled quote) rather than
    // summed field by field: the buffer is written out a little earlier, with the same bytes.
    bool entry(std::span<const FileField> fields, std::string_view closing, std::size_t longestOpening)
    {
        const long before = count;
        count += static_cast<long>(fields.size());
        if ((before >> 6) != (count >> 6)) {
            sv::SpinBusyCursor();
        }
        const std::size_t most =
            fields.size() * (longestOpening + 2 * seriesrecords::kValueWidth + closing.size() + 2 * kBlock);
        char* const start = writer.room(most);
        char* out = start;
        for (const FileField& field : fields) {
            // Cut already; cut here too, so that no value can go past the room reckoned. Written as it
            // reads back, which is never longer; most fields are blank and need no look.
            const std::string_view held{field.value.data(), std::min(field.value.size(), seriesrecords::kValueWidth)};
            if (SkippedValue(held)) {
                continue;
            }
            const std::string_view value = detail::ValueAsWritten(held, valueBuffer_);
            if (SkippedValue(value)) {
                continue;
            }
            out = CopyBlock(out, field.opening->text.data(), field.opening->size);
            out = platform::files::AppendDelimitedValue(out, value);
            out = CopyBlock(out, closing.data(), closing.size());
        }
        return failed(writer.wrote(static_cast<std::size_t>(out - start)));
    }

    platform::files::DelimitedWriter writer;
    platform::files::FileError error;

private:
    bool failed(const platform::files::FileError& e)
    {
        if (e.failed()) {
            error = e;
            return true;
        }
        return false;
    }

    detail::RecordAsWritten written_;
    std::string valueBuffer_; // a value of an entry that is written otherwise than it is held
};

class Walk {
public:
    // `file`, the emitter itself when it is the series file, takes the common records as entries.
    Walk(SeriesEmitter& emitter, int mode, FileEmitter* file) : e_(emitter), mode_(mode), file_(file) {}

    bool run();

private:
    // Every record goes to a file; the link's series messages each take one family of them.
    bool emits(Msg family) const { return mode_ == 0 || mode_ == 1 || mode_ == 2 || mode_ == NumberOf(family); }

    // A handle column. The records of one entry repeat its handles (a result's 19, a few hundred
    // thousand in a large series), so each is formatted once per entry.
    class HandleText {
    public:
        std::string_view of(bool shown, std::int64_t value)
        {
            if (!shown) {
                return {};
            }
            if (!known_ || value_ != value) {
                text_ = NumberText(value, buffer_);
                value_ = value;
                known_ = true;
            }
            return text_;
        }

    private:
        bool known_ = false;
        std::int64_t value_ = 0;
        char buffer_[24];
        std::string_view text_;
    };

    bool text(std::string_view k, std::string_view value, std::int64_t com = 0, std::int64_t rac = 0,
              std::string_view jsonKey = {})
    {
        return e_.emitRecord(k, Cut(value), comText_.of(com != 0 || hasComHandle_, com),
                             racText_.of(rac != 0 || hasRacHandle_, rac), jsonKey);
    }
    bool multiLine(std::string_view k, std::string_view value, std::int64_t com = 0, std::int64_t rac = 0)
    {
        SetMultiLine(multiLine_, value);
        return text(k, multiLine_, com, rac);
    }
    bool number(std::string_view k, std::int64_t value, std::int64_t com = 0, std::int64_t rac = 0)
    {
        char buffer[24];
        return text(k, NumberText(value, buffer), com, rac);
    }

    bool options();
    bool scoringSystems();
    bool codes(std::int32_t handle);
    bool uiRecords();
    bool prizes();
    bool competitors();
    bool races();
    bool results();
    bool columns();
    // The series file's entries of a competitor, a race and the results.
    bool fileCompetitor(const ComRecord& com);
    bool fileRace(const RacRecord& race);
    bool fileResults();
    bool extras();

    SeriesEmitter& e_;
    int mode_;
    FileEmitter* file_;
    std::vector<FileField> fields_;
    std::vector<std::string> texts_; // a competitor's numbers and multi-line texts, by field
    bool hasComHandle_ = false;
    bool hasRacHandle_ = false;
    HandleText comText_;
    HandleText racText_;
    std::string scratch_;
    std::string multiLine_;
};

bool Walk::run()
{
    return (emits(Msg::SeriesOptions) && options()) || (emits(Msg::ScoringSystems) && scoringSystems()) ||
           (emits(Msg::UserInterfaceRecords) && uiRecords()) || (emits(Msg::Prizes) && prizes()) ||
           (emits(Msg::Competitors) && competitors()) || (emits(Msg::Races) && races()) ||
           (emits(Msg::Results) && results()) || (emits(Msg::Columns) && columns()) ||
           ((mode_ == 0 || mode_ == NumberOf(Msg::ExtraRecords)) && extras());
}

bool Walk::options()
{
    if (e_.begin("globals", "globals")) {
        return true;
    }
    for (const OptionDef& option : SeriesOptionDefs()) {
        const std::string value = GetSeriesOption(option);
        if (option.multiLine ? multiLine(option.key, value) : text(option.key, value)) {
            return true;
        }
    }
    return e_.end("globals");
}

bool Walk::scoringSystems()
{
    if (e_.begin("scoring-systems", "scoring-systems")) {
        return true;
    }
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const km::series::ScrRecord& s = SCRQ.at(i);
        const std::string handle = std::to_string(s.HANDLE);
        if (e_.begin("scoring-system handle=\"" + handle + "\"", handle)) {
            return true;
        }
        hasComHandle_ = true;
        for (const km::series::ScrFieldInfo* f : km::series::ScrFileOrder()) {
            scratch_ = km::series::ScrFieldText(s, *f);
            if (f->multiLine ? multiLine(f->fileKey, scratch_, s.HANDLE) : text(f->fileKey, scratch_, s.HANDLE)) {
                return true;
            }
        }
        hasComHandle_ = false;
        if (codes(s.HANDLE) || e_.end("scoring-system")) {
            return true;
        }
    }
    return e_.end("scoring-systems");
}

bool Walk::codes(std::int32_t handle)
{
    const bool separate = mode_ == 1 || mode_ == 2 || mode_ == NumberOf(Msg::ScoringSystems);
    if (e_.begin("scoring-codes", "scoring-codes")) {
        return true;
    }
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        const km::series::ScrCodeRecord& c = SCRCODEQ.at(i);
        if (c.HANDLE != handle) {
            continue;
        }
        if (!separate) {
            if (text("scrcode", km::series::ScrCodeValue(c))) {
                return true;
            }
            continue;
        }
        if (e_.begin("scoring-code", sv::Trimmed(c.CODE))) {
            return true;
        }
        const std::pair<std::string_view, const platform::tables::TextField*> parts[] = {
            {"code", &c.CODE},
            {"method", &c.METHOD},
            {"value", &c.VALUE},
            {"discardable", &c.DISCARDABLE},
            {"cametostartarea", &c.CAMETOSTARTAREA},
            {"races", &c.RACES},
            {"options", &c.OPTIONS},
            {"started", &c.STARTED},
            {"finished", &c.FINISHED},
            {"penalty", &c.PENALTY},
        };
        for (const auto& [k, field] : parts) {
            if (text(k, field->str())) {
                return true;
            }
        }
        if (e_.end("scoring-code")) {
            return true;
        }
    }
    return e_.end("scoring-codes");
}

bool Walk::uiRecords()
{
    if (e_.begin("ui-recs", "ui-recs")) {
        return true;
    }
    for (long i = 1; i <= UIQ.records(); ++i) {
        const UiRecord& u = UIQ.at(i);
        const std::int32_t order[] = {
            u.LITE,        u.MULTIPLESS, u.COMPFIELDS, u.COMPALIAS,      u.SPLITSTARTS,      u.QUALPROFILE,
            u.RACEWEIGHTS, u.MEDALRACE,  u.APPLE,      u.NONSTDRACETIES, u.NONSTDSERIESTIES, u.NONSTDSERIESSUM,
            u.WINDRATINGS, u.HIGHPOINT,  u.NATPUB};
        scratch_.clear();
        for (std::size_t k = 0; k < std::size(order); ++k) {
            if (k > 0) {
                scratch_ += '|';
            }
            scratch_ += std::to_string(order[k]);
        }
        if (text("ui", scratch_, 0, 0, std::to_string(i))) {
            return true;
        }
    }
    return e_.end("ui-recs");
}

bool Walk::prizes()
{
    if (e_.begin("prizes", "prizes")) {
        return true;
    }
    for (long i = 1; i <= SERPRIZEQ.records(); ++i) {
        const PrizeRecord& p = SERPRIZEQ.at(i);
        if (text("prize", PrizeValue(p), 0, 0, std::to_string(i))) {
            return true;
        }
    }
    return e_.end("prizes");
}

bool Walk::competitors()
{
    if (e_.begin("competitors", "competitors")) {
        return true;
    }
    for (long i = 1; i <= COMQ.records(); ++i) {
        // Read in place: a competitor is a large record, and the save changes nothing in memory.
        const ComRecord& com = COMQ.at(i);
        if (file_ != nullptr) {
            if (fileCompetitor(com)) {
                return true;
            }
            continue;
        }
        if (mode_ == 1 && SER.serhideexcluded == 1 && com.EXCLUDE != 0) {
            continue;
        }
        const std::string handle = std::to_string(com.HANDLE);
        if (e_.begin("competitor handle=\"" + handle + "\"", handle) || EmitCompetitorFields(e_, com, scratch_) ||
            number("comphigh", com.ISHIGHPT, com.HANDLE) || e_.end("competitor")) {
            return true;
        }
    }
    return e_.end("competitors");
}

bool Walk::races()
{
    if (e_.begin("races", "races")) {
        return true;
    }
    for (long i = 1; i <= RACQ.records(); ++i) {
        const RacRecord& r = RACQ.at(i);
        if (file_ != nullptr) {
            if (fileRace(r)) {
                return true;
            }
            continue;
        }
        const std::string handle = std::to_string(r.HANDLE);
        if (e_.begin("race handle=\"" + handle + "\"", handle)) {
            return true;
        }
        hasRacHandle_ = true;
        if (number("racerank", r.RANK, 0, r.HANDLE) || number("racesailed", r.SAILED, 0, r.HANDLE) ||
            text("racedate", r.DATE, 0, r.HANDLE) || text("racetime", r.TIME, 0, r.HANDLE) ||
            text("racename", r.NAME, 0, r.HANDLE) || multiLine("racenotes", r.NOTES, 0, r.HANDLE) ||
            e_.begin("starts", "starts")) {
            return true;
        }
        const std::string& starts = r.STARTS.str();
        if (!sv::IsBlank(starts)) {
            std::size_t from = 0;
            long n = 0;
            for (;;) {
                const std::size_t tilde = starts.find('~', from);
                const std::string_view piece = std::string_view(starts).substr(
                    from, tilde == std::string::npos ? std::string::npos : tilde - from);
                if (text("racestart", piece, 0, r.HANDLE, std::to_string(++n))) {
                    return true;
                }
                if (tilde == std::string::npos) {
                    break;
                }
                from = tilde + 1;
            }
        }
        hasRacHandle_ = false;
        if (e_.end("starts") || e_.end("race")) {
            return true;
        }
    }
    return e_.end("races");
}

bool Walk::results()
{
    if (file_ != nullptr) {
        return fileResults();
    }
    if (e_.begin("results", "results")) {
        return true;
    }
    for (long i = 1; i <= RESQ.records(); ++i) {
        const ResRecord& r = RESQ.at(i);
        // Only the documents have items; the series file has tens of thousands of results whose
        // tags would be built for nothing.
        if (e_.structured()) {
            const std::string com = std::to_string(r.COMHANDLE);
            const std::string rac = std::to_string(r.RACHANDLE);
            if (e_.begin("result comHandle=\"" + com + "\" racHandle=\"" + rac + "\"", std::to_string(i))) {
                return true;
            }
            // JSON carries the handles as the result's first members.
            if (mode_ == 2 && (text("comHandle", com) || text("racHandle", rac))) {
                return true;
            }
        }
        hasComHandle_ = true;
        hasRacHandle_ = true;
        const std::int32_t c = r.COMHANDLE;
        const std::int32_t h = r.RACHANDLE;
        const bool stop =
            text("rflt", r.RACEFLIGHT, c, h) || text("rft", r.FINISHTIME, c, h) || text("rst", r.STARTTIME, c, h) ||
            text("rcod", r.CODE, c, h) || text("rcodpts", r.CODEPOINTS, c, h) || text("rpts", r.POINTS, c, h) ||
            text("rpos", r.POSITION, c, h) || number("rdisc", r.DISCARD, c, h) || text("rcor", r.CORRECTED, c, h) ||
            text("rlps", r.LAPS, c, h) || text("rrecpos", r.RECORDEDPOS, c, h) || number("rrestyp", r.RESTYPE, c, h) ||
            text("rele", r.ELAPSED, c, h) || text("rrat", r.RATING, c, h) || number("srat", r.STICKYRAT, c, h) ||
            text("rewin", r.EWIN, c, h) || text("rrwin", r.RWIN, c, h) || text("raves", r.AVESPEED, c, h) ||
            number("rrset", r.RESET, c, h);
        hasComHandle_ = false;
        hasRacHandle_ = false;
        if (stop || (e_.structured() && e_.end("result"))) {
            return true;
        }
    }
    return e_.end("results");
}

bool Walk::fileCompetitor(const ComRecord& com)
{
    const std::span<const ComField* const> order = ComFileFields();
    // The openings of the keys ("\"compboat\",\""), by field; "comphigh" follows the others.
    static const std::vector<Opening> openings = [order] {
        std::vector<Opening> made;
        for (const ComField* field : order) {
            made.emplace_back(field->fileKey);
        }
        return made;
    }();
    static const Opening high("comphigh");
    static const std::size_t longest = std::max(LongestOpening(openings), high.size);
    texts_.resize(order.size());
    fields_.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ComField& field = *order[k];
        if (field.key.empty()) {
            continue; // "comphigh" ends the competitor's records
        }
        // Texts are read in place; only numbers and multi-line texts are built.
        const platform::tables::FieldRef ref = field.desc.of(com);
        std::string_view value;
        if (ref.type != platform::tables::FieldType::String) {
            texts_[k] = CompFieldText(com, field);
            value = texts_[k];
        } else if (field.multiLine) {
            SetMultiLine(texts_[k], ref.asText().view());
            value = texts_[k];
        } else {
            value = ref.asText().view();
        }
        fields_.push_back({&openings[k], Cut(value)});
    }
    char closing[kClosingRoom]{};
    char number[24];
    const FileField last[] = {{&high, NumberText(com.ISHIGHPT, number)}};
    // "comphigh" is written like any number of the walk: without a handle of 0.
    return file_->entry(fields_, Closing(closing, true, com.HANDLE, false, 0), longest) ||
           file_->entry(last, Closing(closing, com.HANDLE != 0, com.HANDLE, false, 0), longest);
}

bool Walk::fileRace(const RacRecord& race)
{
    static const Opening keys[] = {Opening("racerank"), Opening("racesailed"), Opening("racedate"), Opening("racetime"),
                                   Opening("racename"), Opening("racenotes"),  Opening("racestart")};
    static const std::size_t longest = LongestOpening(keys);
    char rank[24];
    char sailed[24];
    SetMultiLine(multiLine_, race.NOTES.view());
    fields_.assign({
        {&keys[0], NumberText(race.RANK, rank)},
        {&keys[1], NumberText(race.SAILED, sailed)},
        {&keys[2], Cut(race.DATE.view())},
        {&keys[3], Cut(race.TIME.view())},
        {&keys[4], Cut(race.NAME.view())},
        {&keys[5], Cut(std::string_view(multiLine_))},
    });
    const std::string_view starts = race.STARTS.view();
    if (!sv::IsBlank(starts)) {
        // One record per start, the starts being separated by "~".
        for (std::size_t from = 0;;) {
            const std::size_t tilde = starts.find('~', from);
            fields_.push_back(
                {&keys[6],
                 Cut(starts.substr(from, tilde == std::string_view::npos ? std::string_view::npos : tilde - from))});
            if (tilde == std::string_view::npos) {
                break;
            }
            from = tilde + 1;
        }
    }
    char closing[kClosingRoom]{};
    return file_->entry(fields_, Closing(closing, false, 0, true, race.HANDLE), longest);
}

bool Walk::fileResults()
{
    static const Opening keys[] = {Opening("rflt"),    Opening("rft"),   Opening("rst"),     Opening("rcod"),
                                   Opening("rcodpts"), Opening("rpts"),  Opening("rpos"),    Opening("rdisc"),
                                   Opening("rcor"),    Opening("rlps"),  Opening("rrecpos"), Opening("rrestyp"),
                                   Opening("rele"),    Opening("rrat"),  Opening("srat"),    Opening("rewin"),
                                   Opening("rrwin"),   Opening("raves"), Opening("rrset")};
    static const std::size_t longest = LongestOpening(keys);
    for (long i = 1; i <= RESQ.records(); ++i) {
        const ResRecord& r = RESQ.at(i);
        char discard[24];
        char restype[24];
        char sticky[24];
        char reset[24];
        const FileField fields[] = {
            {&keys[0], Cut(r.RACEFLIGHT.view())},
            {&keys[1], Cut(r.FINISHTIME.view())},
            {&keys[2], Cut(r.STARTTIME.view())},
            {&keys[3], Cut(r.CODE.view())},
            {&keys[4], Cut(r.CODEPOINTS.view())},
            {&keys[5], Cut(r.POINTS.view())},
            {&keys[6], Cut(r.POSITION.view())},
            {&keys[7], NumberText(r.DISCARD, discard)},
            {&keys[8], Cut(r.CORRECTED.view())},
            {&keys[9], Cut(r.LAPS.view())},
            {&keys[10], Cut(r.RECORDEDPOS.view())},
            {&keys[11], NumberText(r.RESTYPE, restype)},
            {&keys[12], Cut(r.ELAPSED.view())},
            {&keys[13], Cut(r.RATING.view())},
            {&keys[14], NumberText(r.STICKYRAT, sticky)},
            {&keys[15], Cut(r.EWIN.view())},
            {&keys[16], Cut(r.RWIN.view())},
            {&keys[17], Cut(r.AVESPEED.view())},
            {&keys[18], NumberText(r.RESET, reset)},
        };
        char closing[kClosingRoom]{};
        if (file_->entry(fields, Closing(closing, true, r.COMHANDLE, true, r.RACHANDLE), longest)) {
            return true;
        }
    }
    return false;
}

bool Walk::columns()
{
    if (e_.begin("columns", "columns")) {
        return true;
    }
    long n = 0;
    for (const Table<ColRecord>* table : {&COLQ, &KOLQ}) {
        for (long i = 1; i <= table->records(); ++i) {
            scratch_ = seriesrecords::ColumnRecordValue(ColumnRecordOf(table->at(i)));
            if (text("column", scratch_, 0, 0, std::to_string(++n))) {
                return true;
            }
        }
    }
    return e_.end("columns");
}

bool Walk::extras()
{
    for (long i = 1; i <= XTRAQ.records(); ++i) {
        const XtraRecord& x = XTRAQ.at(i);
        hasComHandle_ = true;
        const bool stop = text("xtra", x.CONTENT, x.CONTENTTYPE);
        hasComHandle_ = false;
        if (stop) {
            return true;
        }
    }
    return false;
}

class HelperEmitter : public SeriesEmitter {
public:
    bool record(std::string_view) override
    {
        if ((++count & 63) == 0) {
            sv::SpinBusyCursor(); // turns at most every 6 hundredths of a second anyway
        }
        if (sv::IsBlank(BLWF.VALUE)) {
            return false;
        }
        overflow = HelperTextRecord(BLWF);
        return overflow;
    }
    bool overflow = false;
};

// The settings that the next series takes its printable forms from.
void RememberFormSettings()
{
    const std::pair<const char*, std::string> remembered[] = {
        {"SerListFace", SER.serlistface},
        {"SerListSize", std::to_string(SER.serlistsize)},
        {"SerOnOffRows", std::to_string(SER.seronoffrows)},
        {"SerOnOffColumns", SER.seronoffcolumns},
        {"SerOnOffTitle", SER.seronofftitle},
        {"SerDecRetRows", std::to_string(SER.serdecretrows)},
        {"SerDecRetColumns", SER.serdecretcolumns},
        {"SerDecRetTitle", SER.serdecrettitle},
        {"SerDecAltRows", std::to_string(SER.serdecaltrows)},
        {"SerDecAltColumns", SER.serdecaltcolumns},
        {"SerDecAltTitle", SER.serdecalttitle},
        {"SerEntryColumns", SER.serentrycolumns},
        {"SerEntryTitle", SER.serentrytitle},
        {"SerPopOnOffColumns", SER.serpoponoffcolumns},
        {"SerPopOnOffTitle", SER.serpoponofftitle},
        {"SerVenue", SER.servenue},
        {"SerEvent", SER.serevent},
    };
    for (const auto& [key, value] : remembered) {
        sv::PutSetting("Remember", key, value);
    }
}

// The one message of a failed save: what failed with the system's reason, the file, and that the file
// is as it was (a save replaces the file only once the new one is whole).
void SaveFailed(const platform::files::FileError& error, const std::string& phrase, const std::string& fileName,
                bool existed)
{
    std::string text =
        error.reason() + " " + phrase + "\r\n" + sv::Translate("The series was not saved to") + " " + fileName + ". ";
    text +=
        existed ? sv::Translate("The previous version of the file is untouched.") : sv::Translate("No file was made.");
    km::services::MyMessage(text);
}

bool RunWalk(SeriesEmitter& emitter, int mode, FileEmitter* file)
{
    SeriesEmitter* outer = g_emitter;
    g_emitter = &emitter;
    Walk walk(emitter, mode, file);
    const bool stopped = walk.run();
    g_emitter = outer;
    return stopped;
}

// Asks whether to save over `fileName` while another program holds the lock that saves take in its
// folder (or, in a folder the user may not read, on the file itself): it may be saving there, or it
// never lets go. Yes saves without the lock, the check of the file going on as ever.
bool SaveWhileLockIsHeld(const std::string& fileName, bool onTheFile)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(platform::files::kLockPatience).count();
    const std::string held = onTheFile ? sv::Translate("Another program holds") + " " + fileName
                                       : sv::Translate("Another program holds the folder of") + " " + fileName;
    const std::string what = onTheFile ? sv::Translate("seconds: it may be saving it.")
                                       : sv::Translate("seconds: it may be saving a file there.");
    return sv::Confirm(held + " " + sv::Translate("and has not let go of it in") + " " + std::to_string(seconds) + " " +
                       what + "\r\n" + sv::Translate("Save the series all the same?")) == 1;
}

// Writes the series file once. `held` is set to the refusal when another program held the lock
// around the rename (or the backup's copy) past the wait, which `whenHeld` refused: nothing is shown
// then, and the file is as it was.
long WriteSeriesFile(const std::string& fileName, const platform::files::OutputFile::ReplaceCheck& mayReplace,
                     platform::files::HeldLock whenHeld, platform::files::FileError& held)
{
    held = {};
    detail::SaveBackup backup(BackupName(fileName));
    const bool existed = platform::files::FileExists(fileName);
    if (existed) {
        // The backup is a step of this save: where it must be copied, its copy takes the save's
        // answer to a held folder.
        const platform::files::FileError copied = backup.make(fileName, whenHeld);
        if (copied.code == platform::files::kSharingViolation) {
            held = copied;
            sv::ClearBusyCursor();
            return kNotReplaced;
        }
        if (copied.failed()) {
            SaveFailed(copied, sv::Translate(std::string(platform::files::kWhenCopying)) + " " + backup.name(),
                       fileName, existed);
            return copied.code;
        }
    }
    FileEmitter file;
    const platform::files::FileError created = file.writer.create(fileName);
    if (created.failed()) {
        backup.remove();
        SaveFailed(created, sv::Translate(std::string(platform::files::kWhenCreating)), fileName, existed);
        return created.code;
    }
    const bool stopped = RunWalk(file, kModeSeriesFile, &file);
    platform::files::FileError failure = file.error;
    if (!stopped) {
        failure = file.writer.commit(mayReplace, whenHeld);
    }
    if (failure.code == platform::files::kTargetKept || failure.code == platform::files::kSharingViolation) {
        // The file stays as another writer left it, by the user's choice, or while another program
        // holds its folder, which the caller asks about: nothing went wrong.
        if (failure.code == platform::files::kSharingViolation) {
            held = failure;
        }
        file.writer.abandon();
        backup.remove();
        sv::ClearBusyCursor();
        return kNotReplaced;
    }
    if (stopped || failure.failed()) {
        // The new file never replaced the series file, which is as it was.
        file.writer.abandon();
        backup.remove();
        sv::ClearBusyCursor();
        if (!failure.failed()) {
            failure = platform::files::ErrorOfCode(platform::files::kFileSystemError);
        }
        SaveFailed(failure,
                   file.writer.refusedAtTheName() ? sv::Translate(std::string(platform::files::kWhenReplacing))
                                                  : sv::Translate(std::string(platform::files::kWhenWritingRecord)) +
                                                        " " + std::to_string(file.count),
                   fileName, existed);
        return failure.code != 0 ? failure.code : platform::files::kFileSystemError;
    }
    RememberFormSettings();
    NoteRecentSeries(fileName);
    sv::ClearBusyCursor();
    return 0;
}

long SaveSeriesFile(const std::string& fileName, const platform::files::OutputFile::ReplaceCheck& mayReplace,
                    platform::files::HeldLock& whenHeld)
{
    // A link is followed and the file it points at replaced: that file must be a series file too. A
    // link to a folder is told as the folder it is, when the file is created.
    if (!HasSeriesExtension(fileName) ||
        (!HasSeriesExtension(platform::files::LinkedFileName(fileName)) && !platform::files::FolderExists(fileName))) {
        km::services::MyMessage(sv::Translate("Series files must have a .blw extension"));
        return 1;
    }
    // The file replaced is the one the name stood for when the new file was begun, which a link
    // pointed elsewhere since this look may have changed: it is looked at again as it is replaced.
    bool notASeriesFile = false;
    const platform::files::OutputFile::ReplaceCheck replacesASeriesFile =
        [&mayReplace, &notASeriesFile](const platform::files::OutputFile::Written& written) {
            notASeriesFile = !HasSeriesExtension(platform::files::FileBeingReplaced());
            return !notASeriesFile && (!mayReplace || mayReplace(written));
        };
    // The question runs the window's loop, where a helper may change the series: after a Yes the
    // series is written anew. The answer stands for the rest of the save.
    for (;;) {
        platform::files::FileError held;
        const long result = WriteSeriesFile(fileName, replacesASeriesFile, whenHeld, held);
        if (notASeriesFile) {
            km::services::MyMessage(sv::Translate("Series files must have a .blw extension"));
            return 1;
        }
        if (held.code != platform::files::kSharingViolation) {
            return result;
        }
        if (!SaveWhileLockIsHeld(fileName, platform::files::IsHeldOnTheFile(held))) {
            return kNotReplaced;
        }
        whenHeld = platform::files::HeldLock::ReplaceAllTheSame;
    }
}

} // namespace

std::string BackupName(const std::string& fileName)
{
    if (fileName.empty()) {
        return "~";
    }
    std::string backup = fileName;
    backup.back() = '~';
    return backup;
}

bool detail::WalkSeries(SeriesEmitter& emitter, int mode)
{
    return RunWalk(emitter, mode, nullptr);
}

bool WriteSeriesRecord()
{
    if (g_emitter == nullptr) {
        return false;
    }
    Cut(BLWF.VALUE);
    return g_emitter->record({});
}

bool WriteCompetitorRecords()
{
    static std::string scratch;
    return g_emitter != nullptr && EmitCompetitorFields(*g_emitter, COMQ.rec, scratch);
}

bool detail::SeriesEmitter::emitRecord(std::string_view key, std::string_view value, std::string_view comHandle,
                                       std::string_view racHandle, std::string_view jsonKey)
{
    BLWF.PROPERTY.assign(key);
    BLWF.VALUE.assign(value);
    BLWF.COMHANDLE.assign(comHandle);
    BLWF.RACHANDLE.assign(racHandle);
    return record(jsonKey);
}

long SaveSeries(const std::string& fileName, int mode, const platform::files::OutputFile::ReplaceCheck& mayReplace,
                platform::files::HeldLock* whenHeld)
{
    const sv::SettingsBatch oneWrite; // the remembered series settings
    // The name is the file's, as given: " e.blw" is another file than "e.blw".
    if (mode == kModeSeriesFile) {
        platform::files::HeldLock asked = platform::files::HeldLock::Refuse;
        return SaveSeriesFile(fileName, mayReplace, whenHeld != nullptr ? *whenHeld : asked);
    }
    if (mode == kModeXml || mode == kModeJson) {
        return detail::WriteSeriesDocument(fileName, mode);
    }
    if (mode < NumberOf(Msg::SeriesOptions) || mode > NumberOf(Msg::ExtraRecords)) {
        return 1;
    }
    HelperTextStart();
    HelperEmitter helper;
    detail::WalkSeries(helper, mode);
    sv::ClearBusyCursor();
    return helper.overflow ? 1 : 0;
}

} // namespace km::series_file
