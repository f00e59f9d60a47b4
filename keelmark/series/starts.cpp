#include "keelmark/series/starts.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "seriesrecords/joined_parts.h"

namespace km::series {

namespace sv = km::services;
namespace se = km::series;
using platform::tables::FieldDesc;
using platform::tables::FieldType;

namespace {

// A label of the summary: the publishing template string of that key, else the default text.
std::string Label(std::string_view key, std::string_view defaultText)
{
    return sv::TemplateString(defaultText, key);
}

// ---- The record's fields in text order ---------------------------------------------------------

struct StoredField {
    FieldDesc<StartRecord> desc;
    int place = 0;
};

#define KM_SQ_TEXT_FIELD(label, type, width, place)                                                                    \
    StoredField{TABLE_FIELD_DESC(StartRecord, label, type, width), place},
const std::array<StoredField, 15> kFields{{KM_SQ_FIELDS(KM_SQ_TEXT_FIELD)}};
#undef KM_SQ_TEXT_FIELD

// The stored fields by their place in a record (index 0 is place 1).
const std::array<const StoredField*, kStartTextFields>& FieldsInTextOrder()
{
    static const auto order = [] {
        std::array<const StoredField*, kStartTextFields> o{};
        for (const auto& f : kFields) {
            if (f.place > 0) {
                o[static_cast<std::size_t>(f.place - 1)] = &f;
            }
        }
        return o;
    }();
    return order;
}

constexpr std::array<std::string_view, 4> kFinishKinds{"Place", "Elapsed time", "Finish time", "Code"};

// A whole-number field: a number text gives its whole part, anything else 0.
std::int32_t ReadWhole(const std::string& text)
{
    if (!sv::IsNumberText(text)) {
        return 0;
    }
    const double v = std::trunc(sv::TextToReal(text));
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

double ReadReal(const std::string& text)
{
    if (!sv::IsNumberText(text)) {
        return 0;
    }
    return sv::TextToReal(text);
}

// The records of a starts text: leading blanks of the text ignored, a blank text has none,
// otherwise one more than the number of "~".
std::vector<std::string_view> SplitRecords(std::string_view text)
{
    std::vector<std::string_view> records;
    if (sv::IsBlank(text)) {
        return records;
    }
    const std::size_t first = text.find_first_not_of(' ');
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find('~', from);
        if (at == std::string_view::npos) {
            records.push_back(text.substr(from));
            break;
        }
        records.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return records;
}

// The 14 fields of one record, cut to its first 1000 characters and without leading blanks,
// decoded; missing fields are empty.
std::array<std::string, kStartTextFields> SplitFields(std::string_view record)
{
    std::array<std::string, kStartTextFields> fields;
    record = record.substr(0, kStartRecordWidth);
    const std::size_t first = record.find_first_not_of(' ');
    record.remove_prefix(first == std::string_view::npos ? record.size() : first);
    std::size_t from = 0;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::size_t at = record.find('|', from);
        fields[k] = seriesrecords::DecodePart(
            record.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) {
            break;
        }
        from = at + 1;
    }
    return fields;
}

void SetField(StartRecord& r, const StoredField& f, const std::string& text)
{
    const auto ref = f.desc.of(r);
    switch (ref.type) {
    case FieldType::Long:
        ref.asLong() = ReadWhole(text);
        break;
    case FieldType::Real:
        ref.asReal() = ReadReal(text);
        break;
    case FieldType::String:
        ref.setText(text);
        break;
    }
}

std::string StartName(long number)
{
    return "Start " + std::to_string(number);
}

// A full start from record `number` of a text, with the reading defaults.
StartRecord ReadStart(std::string_view record, long number)
{
    StartRecord r{};
    const auto fields = SplitFields(record);
    const auto& order = FieldsInTextOrder();
    for (std::size_t k = 0; k < order.size(); ++k) {
        SetField(r, *order[k], fields[k]);
    }
    bool known = false;
    for (std::string_view kind : kFinishKinds) {
        known = known || sv::SameText(r.FINISHES, kind);
    }
    if (!known) {
        r.FINISHES = "Place";
    }
    if (sv::IsBlank(r.NAME)) {
        r.NAME = StartName(number);
    }
    if (r.WEIGHT == 0) {
        r.WEIGHT = 1;
    }
    return r;
}

// The parts of a start's record in text order: texts clipped, not yet encoded; numbers as every
// series field is stored. The name and the notes on the course and the wind are the free texts that
// give way when the record would pass its width; the others say what the start does.
std::array<seriesrecords::ValuePart, kStartTextFields> StartParts(const StartRecord& r)
{
    using Kind = seriesrecords::ValuePart::Kind;
    std::array<seriesrecords::ValuePart, kStartTextFields> parts;
    const auto& order = FieldsInTextOrder();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const StoredField& f = *order[k];
        const auto ref = f.desc.of(r);
        if (ref.type != FieldType::String) {
            parts[k] = {Kind::AsItStands, StoredFieldText(ref)};
            continue;
        }
        const bool free = f.desc.label == "NAME" || f.desc.label == "COURSE" || f.desc.label == "AVEWIND" ||
                          f.desc.label == "WINDDIR";
        parts[k] = {free ? Kind::Text : Kind::Kept, sv::Clip(ref.asText().str())};
    }
    return parts;
}

std::string StartRecordText(const StartRecord& r)
{
    std::array<seriesrecords::ValuePart, kStartTextFields> parts = StartParts(r);
    return seriesrecords::JoinParts(parts, kStartRecordWidth);
}

void ShowOverflow()
{
    sv::MyMessage(sv::Translate("Start buffer overflow.  Please send an email to ") + std::string(kSupportEmail) +
                  sv::Translate(" with this series as an attachment."));
}

// Keeps the competitor table's current record and position across a walk over the competitors.
class KeepCurrentCompetitor {
public:
    KeepCurrentCompetitor() : rec_(se::COMQ.rec), pointer_(se::COMQ.pointer()) {}
    ~KeepCurrentCompetitor()
    {
        if (pointer_ > 0) {
            se::COMQ.get(pointer_);
        }
        se::COMQ.rec = rec_;
    }
    KeepCurrentCompetitor(const KeepCurrentCompetitor&) = delete;
    KeepCurrentCompetitor& operator=(const KeepCurrentCompetitor&) = delete;

private:
    se::ComRecord rec_;
    long pointer_;
};

// The competitor's flight in the race (RESQ:RACEFLIGHT); the result entry is left loaded. Blank when
// the competitor has no result entry in that race.
std::string ResultFlight(std::int32_t comHandle, std::int32_t raceHandle)
{
    se::ResRecord probe{};
    probe.COMHANDLE = comHandle;
    probe.RACHANDLE = raceHandle;
    const long n = se::RESQ.find(se::ResByHandles, probe);
    if (n == 0 || !se::RESQ.get(n)) {
        return {};
    }
    return se::RESQ.rec.RACEFLIGHT.str();
}

// Number of the first of `count` starts that holds the competitor, and of the second (0 when none).
template <class Holds> std::pair<long, long> FirstStarts(long count, bool wantSecond, Holds holds)
{
    long first = 0;
    for (long i = 1; i <= count; ++i) {
        if (!holds(i)) {
            continue;
        }
        if (first == 0) {
            first = i;
            if (!wantSecond) {
                break;
            }
        } else {
            return {first, i};
        }
    }
    return {first, 0};
}

// The same for the current competitor, tested in the flight it sails in the race.
std::pair<long, long> MatchingStarts(const StartList& list, std::int32_t raceHandle, bool wantSecond)
{
    se::COMQ.rec.FLIGHT = ResultFlight(se::COMQ.rec.HANDLE, raceHandle);
    return FirstStarts(list.records(), wantSecond,
                       [&](long i) { return ComExprMatches(list.at(i).PACKED.str()) != 0; });
}

std::string StartTimeOf(const StartList& list, long first)
{
    return first == 0 ? std::string() : list.at(first).STARTTIME.str();
}

// The first start's name, with "++" in front when a second start also holds the competitor.
std::string StartNameOf(const StartList& list, std::pair<long, long> starts)
{
    if (starts.first == 0) {
        return {};
    }
    const std::string name = sv::Clip(list.at(starts.first).NAME.str());
    return starts.second != 0 ? "++" + name : name;
}

// The light forms of ReadStarts: PACKED of each start, and its STARTTIME and NAME when asked for.
void ReadLightStarts(StartList& list, std::string_view text, bool withTime, bool withName)
{
    list.free();
    long number = 0;
    for (std::string_view record : SplitRecords(text)) {
        ++number;
        const auto fields = SplitFields(record);
        list.clearRecord();
        list.rec.PACKED = fields[0];
        if (withTime) {
            list.rec.STARTTIME = fields[1];
        }
        if (withName) {
            list.rec.NAME = fields[3];
            if (sv::IsBlank(list.rec.NAME)) {
                list.rec.NAME = StartName(number);
            }
        }
        list.add();
    }
}

} // namespace

// ---- Starts text -------------------------------------------------------------------------------

void FitStartTexts(StartRecord& start)
{
    std::array<seriesrecords::ValuePart, kStartTextFields> parts = StartParts(start);
    seriesrecords::FitValueParts(parts, kStartRecordWidth);
    const auto& order = FieldsInTextOrder();
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (parts[k].cut) {
            order[k]->desc.of(start).setText(parts[k].text);
        }
    }
}

std::string WriteStarts(const StartList& list)
{
    std::string text;
    bool full = false;
    for (long i = 1; i <= list.records(); ++i) {
        if (!full) {
            const std::string record = (i > 1 ? "~" : "") + StartRecordText(list.at(i));
            if (text.size() + record.size() <= kStartsTextWidth) {
                text += record;
                continue;
            }
            // A start cut part-way would be a different start (a cut selection selects others), and
            // a later start written after a missing one would change the starts' numbers.
            full = true;
        }
        ShowOverflow();
    }
    return sv::Clip(text);
}

void ReadStarts(StartList& list, std::string_view text)
{
    list.free();
    long number = 0;
    for (std::string_view record : SplitRecords(text)) {
        list.rec = ReadStart(record, ++number);
        list.add();
    }
}

void ReadStartTimes(StartList& list, std::string_view text)
{
    ReadLightStarts(list, text, true, false);
}

void ReadStartNames(StartList& list, std::string_view text)
{
    ReadLightStarts(list, text, false, true);
}

void ReadStartsOfCompetitors(StartList& list, std::string_view value, std::string_view key, std::string_view text)
{
    list.free();
    KeepCurrentCompetitor keep;
    km::services::MessageOperation oneMessage; // an unknown field or a bad selection is reported once
    const bool anyCompetitor = sv::IsBlank(key);
    long number = 0;
    for (std::string_view recordText : SplitRecords(text)) {
        const StartRecord start = ReadStart(recordText, ++number);
        ComExprList selection;
        ParseComExpr(selection, start.PACKED.str());
        for (long s = 1; s <= se::SORTQ.records(); ++s) {
            se::COMQ.rec.HANDLE = se::SORTQ.at(s).HANDLE;
            if (!se::COMQ.get(se::ComByHandle)) {
                continue;
            }
            if (!anyCompetitor && !sv::SameText(se::GetCompField(key), value)) {
                continue;
            }
            if (EvalComExpr(selection) != 0) {
                list.rec = start;
                list.add();
                break;
            }
        }
    }
}

// ---- The current competitor's start ------------------------------------------------------------

int CompetitorStartIndex(StartList& list, std::int32_t raceHandle)
{
    return static_cast<int>(MatchingStarts(list, raceHandle, false).first);
}

std::string CompetitorStartTime(StartList& list, std::int32_t raceHandle)
{
    return StartTimeOf(list, MatchingStarts(list, raceHandle, false).first);
}

std::string CompetitorStartWindStrength(StartList& list, std::int32_t raceHandle)
{
    const long n = MatchingStarts(list, raceHandle, false).first;
    return n == 0 ? std::string() : list.at(n).WINDSTRENGTH.str();
}

std::string CompetitorStartName(StartList& list, std::int32_t raceHandle, int markMultiple)
{
    return StartNameOf(list, MatchingStarts(list, raceHandle, markMultiple == 1));
}

// ---- The starts of a race for many competitors -------------------------------------------------

RaceStarts::RaceStarts(std::string_view startsText)
{
    ReadLightStarts(list_, startsText, true, true);
    selections_.resize(static_cast<std::size_t>(list_.records()));
    for (long i = 1; i <= list_.records(); ++i) {
        ParseComExpr(selections_[static_cast<std::size_t>(i - 1)], list_.at(i).PACKED.str());
    }
}

std::pair<long, long> RaceStarts::Matching(const ComRecord& com, std::string_view flight, bool wantSecond)
{
    // The selections see the competitor in the flight of this race, whatever its own FLIGHT holds.
    return FirstStarts(list_.records(), wantSecond, [&](long i) {
        return EvalComExpr(selections_[static_cast<std::size_t>(i - 1)], com, flight) != 0;
    });
}

std::string RaceStarts::StartTime(std::string_view flight)
{
    return StartTime(se::COMQ.rec, flight);
}

std::string RaceStarts::StartName(std::string_view flight, int markMultiple)
{
    return StartName(se::COMQ.rec, flight, markMultiple);
}

std::string RaceStarts::StartTime(const ComRecord& com, std::string_view flight)
{
    return StartTimeOf(list_, Matching(com, flight, false).first);
}

std::string RaceStarts::StartName(const ComRecord& com, std::string_view flight, int markMultiple)
{
    return StartNameOf(list_, Matching(com, flight, markMultiple == 1));
}

// ---- Editing a start list ----------------------------------------------------------------------

std::string StartSummary(StartList& list, long n)
{
    if (!list.get(n)) {
        return {};
    }
    const StartRecord& r = list.rec;
    std::vector<std::string> parts;
    auto part = [&](std::string_view key, std::string_view label, std::string_view value) {
        parts.push_back(Label(key, label) + sv::Clip(value));
    };
    part("race.start.start", "Start: ", r.NAME.str());
    part("race.start.finishes", "Finishes: ", sv::Translate(r.FINISHES.str()));
    if (!sv::IsBlank(r.STARTTIME)) {
        part("race.start.time", "Time: ", r.STARTTIME.str());
    }
    if (!sv::IsBlank(r.DISTANCE)) {
        part("race.start.distance", "Distance: ", r.DISTANCE.str());
    }
    if (r.WEIGHT != 1 && r.WEIGHT != 0) {
        part("race.start.weight", "Weight: ", sv::NumberText(r.WEIGHT));
    }
    if (!sv::IsBlank(r.COURSE)) {
        part("race.start.course", "Course: ", r.COURSE.str());
    }
    const bool dir = !sv::IsBlank(r.WINDDIR);
    const bool strength = !sv::IsBlank(r.WINDSTRENGTH);
    if (dir && strength) {
        part("race.start.wind", "Wind: ", sv::Clip(r.WINDDIR.str()) + " " + sv::Clip(r.WINDSTRENGTH.str()));
    } else if (dir) {
        part("race.start.winddir", "Wind dir: ", r.WINDDIR.str());
    } else if (strength) {
        part("race.start.windstr", "Wind strength: ", r.WINDSTRENGTH.str());
    }
    if (!sv::IsBlank(r.AVEWIND)) {
        part("race.start.windspeed", "Ave wind: ", r.AVEWIND.str());
    }
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        line += parts[i];
    }
    return line;
}

long NewStart(StartList& list, long n)
{
    const long count = list.records();
    if (n > 0) {
        if (!list.get(n)) {
            return 0;
        }
        list.rec.NAME = StartName(count + 1);
        list.addAt(n + 1);
        return n + 1;
    }
    if (n < 0) {
        return 0;
    }
    const std::string finishes = count > 0 ? list.at(count).FINISHES.str() : std::string("Place");
    list.clearRecord();
    list.rec.WEIGHT = 1;
    list.rec.FINISHES = finishes;
    list.rec.NAME = StartName(count + 1);
    list.rec.COMEXPR = ComExprText("");
    list.add();
    return list.records();
}

namespace {
void SwapStarts(StartList& list, long a, long b)
{
    const StartRecord first = list.at(a);
    const StartRecord second = list.at(b);
    list.get(a);
    list.rec = second;
    list.put();
    list.get(b);
    list.rec = first;
    list.put();
}
} // namespace

void MoveStartUp(StartList& list, long n)
{
    if (n >= 2 && n <= list.records()) {
        SwapStarts(list, n, n - 1);
    }
}

void MoveStartDown(StartList& list, long n)
{
    if (n >= 1 && n < list.records()) {
        SwapStarts(list, n, n + 1);
    }
}

} // namespace km::series
