#include "keelmark/series_file/reader_race_keys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/reader_series_keys.h"
#include "keelmark/services/log.h"
#include "keelmark/services/text.h"

namespace km::series_file {

using namespace km::series;

namespace {

using platform::tables::FieldRef;
using platform::tables::FieldType;

// Which entry a key addresses and how its value is read.
enum class Target { Competitor, Race, Result, LegacyRace, LegacyResult };
enum class Conversion {
    Number,      // the whole part of the number
    Text,        // cut at the field's width
    MultiLine,   // "|" becomes CR LF, then cut
    AppendStart, // one more start record of the race's starts text
    RealWhole,   // TextToReal ("DNQ" 9999), whole part cut toward zero
};

struct KeyRule {
    Target target;
    Conversion conversion;
    void* (*address)(void*);
    // Texts only: the field's width, and its assignment (cut at that width).
    std::size_t width;
    void (*assignText)(void* record, std::string_view text);
};

template <auto Member> void* AddressOf(void* record)
{
    return &(static_cast<platform::tables::MemberClass<Member>*>(record)->*Member);
}

template <auto Member> using MemberType = typename platform::tables::MemberTraits<decltype(Member)>::Type;

template <auto Member> void AssignText(void* record, std::string_view text)
{
    static_cast<platform::tables::MemberClass<Member>*>(record)->*Member = text;
}

template <auto Member> KeyRule Rule(Target target, Conversion conversion)
{
    if constexpr (std::is_arithmetic_v<MemberType<Member>>) {
        return KeyRule{target, conversion, &AddressOf<Member>, 0, nullptr};
    } else {
        return KeyRule{target, conversion, &AddressOf<Member>, MemberType<Member>::width, &AssignText<Member>};
    }
}

using Rules = std::unordered_map<std::string_view, KeyRule>;

const Rules& KeyRules()
{
    static const Rules rules = [] {
        constexpr auto C = Target::Competitor;
        constexpr auto R = Target::Race;
        constexpr auto S = Target::Result;
        constexpr auto LR = Target::LegacyRace;
        constexpr auto LS = Target::LegacyResult;
        constexpr auto num = Conversion::Number;
        constexpr auto txt = Conversion::Text;
        constexpr auto ml = Conversion::MultiLine;
        Rules r;
        // Older competitor keys.
        r.emplace("comphelmmembership", Rule<&ComRecord::HELMMEMBERNO>(C, txt));
        r.emplace("compcrewmembership", Rule<&ComRecord::CREWMEMBERNO>(C, txt));
        r.emplace("compmembership", Rule<&ComRecord::HELMMEMBERNO>(C, txt));
        r.emplace("compagegroup", Rule<&ComRecord::HELMAGEGROUP>(C, txt));
        r.emplace("compsex", Rule<&ComRecord::HELMSEX>(C, txt));
        r.emplace("comptot", Rule<&ComRecord::TOTAL>(C, txt));
        r.emplace("comppos", Rule<&ComRecord::RANK>(C, txt));
        r.emplace("comppts", Rule<&ComRecord::NETT>(C, txt));
        r.emplace("comphelm", Rule<&ComRecord::HELMNAME>(C, txt));
        r.emplace("compcrew", Rule<&ComRecord::CREWNAME>(C, txt));
        r.emplace("compskipper", Rule<&ComRecord::SKIPPERNAME>(C, txt));
        r.emplace("compseed", Rule<&ComRecord::SEEDING>(C, txt));
        r.emplace("comppnotes", Rule<&ComRecord::PRIVATENOTES>(C, ml));
        // Races.
        r.emplace("racerank", Rule<&RacRecord::RANK>(R, num));
        r.emplace("racesailed", Rule<&RacRecord::SAILED>(R, num));
        r.emplace("racedate", Rule<&RacRecord::DATE>(R, txt));
        r.emplace("racetime", Rule<&RacRecord::TIME>(R, txt));
        r.emplace("racename", Rule<&RacRecord::NAME>(R, txt));
        r.emplace("racenotes", Rule<&RacRecord::NOTES>(R, ml));
        r.emplace("racestart", Rule<&RacRecord::STARTS>(R, Conversion::AppendStart));
        // Old race settings.
        r.emplace("racestarts", Rule<&LRacRecord::STARTS>(LR, txt));
        r.emplace("racefinals", Rule<&LRacRecord::FINALS>(LR, num));
        r.emplace("racewindstrength", Rule<&LRacRecord::WINDSTRENGTH>(LR, txt));
        r.emplace("racewinddir", Rule<&LRacRecord::WINDDIR>(LR, txt));
        r.emplace("racenotdiscardable", Rule<&LRacRecord::NOTDISCARDABLE>(LR, num));
        r.emplace("racealwaysdiscard", Rule<&LRacRecord::ALWAYSDISCARD>(LR, num));
        r.emplace("raceautoscore", Rule<&LRacRecord::AUTOSCORE>(LR, num));
        r.emplace("raceautolist", Rule<&LRacRecord::AUTOLIST>(LR, txt));
        r.emplace("racecourse", Rule<&LRacRecord::COURSE>(LR, txt));
        r.emplace("raceavewind", Rule<&LRacRecord::AVEWIND>(LR, txt));
        r.emplace("racedist", Rule<&LRacRecord::DISTANCE>(LR, txt));
        // Results, with the older long forms of their keys.
        r.emplace("rcod", Rule<&ResRecord::CODE>(S, txt));
        r.emplace("rescode", Rule<&ResRecord::CODE>(S, txt));
        r.emplace("rcodpts", Rule<&ResRecord::CODEPOINTS>(S, txt));
        r.emplace("rescodepoints", Rule<&ResRecord::CODEPOINTS>(S, txt));
        r.emplace("rpts", Rule<&ResRecord::POINTS>(S, txt));
        r.emplace("respoints", Rule<&ResRecord::POINTS>(S, txt));
        r.emplace("rpos", Rule<&ResRecord::POSITION>(S, txt));
        r.emplace("resposition", Rule<&ResRecord::POSITION>(S, txt));
        r.emplace("rdisc", Rule<&ResRecord::DISCARD>(S, num));
        r.emplace("resdiscard", Rule<&ResRecord::DISCARD>(S, num));
        r.emplace("rcor", Rule<&ResRecord::CORRECTED>(S, txt));
        r.emplace("rlps", Rule<&ResRecord::LAPS>(S, txt));
        r.emplace("reslaps", Rule<&ResRecord::LAPS>(S, txt));
        r.emplace("rrecpos", Rule<&ResRecord::RECORDEDPOS>(S, txt));
        r.emplace("resrecordedpos", Rule<&ResRecord::RECORDEDPOS>(S, txt));
        r.emplace("rrestyp", Rule<&ResRecord::RESTYPE>(S, num));
        r.emplace("resresulttype", Rule<&ResRecord::RESTYPE>(S, num));
        r.emplace("rst", Rule<&ResRecord::STARTTIME>(S, txt));
        r.emplace("rft", Rule<&ResRecord::FINISHTIME>(S, txt));
        r.emplace("rele", Rule<&ResRecord::ELAPSED>(S, txt));
        r.emplace("rrat", Rule<&ResRecord::RATING>(S, txt));
        r.emplace("srat", Rule<&ResRecord::STICKYRAT>(S, num));
        r.emplace("rewin", Rule<&ResRecord::EWIN>(S, txt));
        r.emplace("rrwin", Rule<&ResRecord::RWIN>(S, txt));
        r.emplace("raves", Rule<&ResRecord::AVESPEED>(S, txt));
        r.emplace("rrset", Rule<&ResRecord::RESET>(S, num));
        r.emplace("rflt", Rule<&ResRecord::RACEFLIGHT>(S, txt));
        // Old result data.
        r.emplace("rfl", Rule<&LResRecord::FLIGHT>(LS, txt));
        r.emplace("sfl", Rule<&LResRecord::STICKYFLIGHT>(LS, num));
        r.emplace("rusf", Rule<&LResRecord::USF>(LS, num));
        r.emplace("reh", Rule<&LResRecord::REH>(LS, Conversion::RealWhole));
        r.emplace("rem", Rule<&LResRecord::REM>(LS, Conversion::RealWhole));
        r.emplace("res", Rule<&LResRecord::RES>(LS, Conversion::RealWhole));
        r.emplace("rch", Rule<&LResRecord::RCH>(LS, Conversion::RealWhole));
        r.emplace("rcm", Rule<&LResRecord::RCM>(LS, Conversion::RealWhole));
        r.emplace("rcs", Rule<&LResRecord::RCS>(LS, Conversion::RealWhole));
        return r;
    }();
    return rules;
}

std::int32_t WholeOfReal(double value)
{
    if (!(value == value)) {
        return 0;
    }
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, kMin, kMax)));
}

// TextToWhole of a value; the plain digits that files mostly hold are read at once.
std::int32_t WholeOfValue(std::string_view value)
{
    if (value.empty() || value.size() > 9) {
        return TextToWhole(value);
    }
    std::int32_t whole = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return TextToWhole(value);
        }
        whole = whole * 10 + (c - '0');
    }
    return whole;
}

void Apply(const KeyRule& rule, void* record, const RecordContext& ctx)
{
    void* field = rule.address(record);
    switch (rule.conversion) {
    case Conversion::Number:
        *static_cast<std::int32_t*>(field) = WholeOfValue(ctx.value);
        break;
    case Conversion::RealWhole:
        *static_cast<std::int32_t*>(field) = WholeOfReal(services::TextToReal(ctx.value));
        break;
    case Conversion::Text:
        rule.assignText(record, ctx.value);
        break;
    case Conversion::MultiLine:
        rule.assignText(record, MultiLineValue(ctx.value));
        break;
    case Conversion::AppendStart: {
        // A value may hold several starts joined by "~" (the writer gives each its own record);
        // each start loses its leading blanks as a value of its own does, so that a series saved
        // and read again holds the same starts.
        std::string value;
        for (std::size_t from = 0;;) {
            const std::size_t tilde = ctx.value.find('~', from);
            std::string_view piece =
                std::string_view(ctx.value).substr(from, tilde == std::string::npos ? tilde : tilde - from);
            while (!piece.empty() && piece.front() == ' ') {
                piece.remove_prefix(1);
            }
            value += piece;
            if (tilde == std::string::npos) {
                break;
            }
            value += '~';
            from = tilde + 1;
        }
        auto* starts = static_cast<platform::tables::TextField*>(field);
        if (services::IsBlank(starts->str())) {
            rule.assignText(record, value);
        } else if (starts->size() < rule.width) {
            rule.assignText(record, starts->str() + "~" + value);
        }
        break;
    }
    }
}

void ApplyRule(const KeyRule& rule, const RecordContext& ctx)
{
    switch (rule.target) {
    case Target::Competitor:
        Apply(rule, &FindOrAddCompetitor(ctx), ctx);
        PutCompetitor();
        break;
    case Target::Race:
        if (FindOrAddRace(ctx)) {
            Apply(rule, &RACQ.rec, ctx);
            PutRace();
        }
        break;
    case Target::Result:
        if (ResRecord* result = FindOrAddResult(ctx)) {
            Apply(rule, result, ctx);
            PutResult();
        }
        break;
    case Target::LegacyRace:
        FindOrAddLegacyRace(ctx);
        Apply(rule, &LRACQ.rec, ctx);
        PutLegacyRace();
        break;
    case Target::LegacyResult:
        FindOrAddLegacyResult(ctx);
        Apply(rule, &LRESQ.rec, ctx);
        PutLegacyResult();
        break;
    }
}

// How a competitor, race or result key is read. The records of a file repeat a few dozen keys
// thousands of times, so each key's reading is worked out once, by the rules in their order of
// precedence, and then looked up.
struct KeyReading {
    enum class Kind { Alias, HighPoint, CompField, Rule, Unknown };
    Kind kind = Kind::Unknown;
    const ComField* field = nullptr;
    const KeyRule* rule = nullptr;
    // What a record of the key read from a file must hold (RefusedAsDamaged): its fields up to the
    // handle of its entry, and a number when its field is one of the current tables' numbers (an
    // older file's keys of the legacy tables are read as they always were).
    int fieldsNeeded = seriesrecords::kFieldsToValue;
    bool number = false;
};

KeyReading WorkOutKeyReading(std::string_view key)
{
    using Kind = KeyReading::Kind;
    constexpr int kCompetitor = seriesrecords::kFieldsToFirstHandle;
    if (key == "compalias") {
        return {Kind::Alias, nullptr, nullptr, kCompetitor, true};
    }
    if (key == "comphigh") {
        return {Kind::HighPoint, nullptr, nullptr, kCompetitor, true};
    }
    if (key.substr(0, 4) == "comp") {
        const ComField* field = FindCompField(key.substr(4));
        if (field != nullptr && !field->key.empty()) {
            return {Kind::CompField, field, nullptr, kCompetitor, field->desc.type != FieldType::String};
        }
    }
    const auto& rules = KeyRules();
    const auto it = rules.find(key);
    if (it != rules.end()) {
        const KeyRule& rule = it->second;
        const bool current =
            rule.target == Target::Competitor || rule.target == Target::Race || rule.target == Target::Result;
        return {Kind::Rule, nullptr, &rule,
                rule.target == Target::Competitor ? kCompetitor : seriesrecords::kFieldsToSecondHandle,
                current && rule.conversion == Conversion::Number};
    }
    return {};
}

// A key worked out, and the key that followed it last time.
struct KnownKey {
    KeyReading reading;
    const std::string* key = nullptr;
    KnownKey* followedBy = nullptr;
};

const KeyReading& ReadingOfKey(std::string_view key)
{
    // Damaged files can hold any number of different keys: those beyond are worked out each time.
    constexpr std::size_t kMostKeysKept = 4096;
    static std::unordered_map<std::string, KnownKey> known;
    // The records of each entry repeat their keys in the same order, so the key that followed the
    // last one last time is asked first, before the key is looked up.
    static KnownKey* last = nullptr;
    if (last != nullptr && last->followedBy != nullptr && *last->followedBy->key == key) {
        last = last->followedBy;
        return last->reading;
    }
    auto it = known.find(std::string(key));
    if (it == known.end()) {
        static KeyReading unkept;
        unkept = WorkOutKeyReading(key);
        if (known.size() >= kMostKeysKept) {
            last = nullptr;
            return unkept;
        }
        it = known.emplace(std::string(key), KnownKey{unkept}).first;
        it->second.key = &it->first;
    }
    if (last != nullptr) {
        last->followedBy = &it->second;
    }
    last = &it->second;
    return last->reading;
}

// The keys that every competitor, race and result of a file repeats (the rules' keys, the alias
// and the high-point flag), found by a hash of their length and three of their bytes in a table
// built once, instead of through the search for the key's reading. No series-level key is one of
// them ("ser..." and "scr..." are the series' and scoring systems', the rest are named), so a key
// found here is read without asking the series-level reader first.
class FrequentKeys {
public:
    FrequentKeys()
    {
        add("compalias");
        add("comphigh");
        for (const auto& [key, rule] : KeyRules()) {
            add(key);
        }
    }

    const KeyReading* find(std::string_view key) const
    {
        if (key.empty()) {
            return nullptr;
        }
        for (std::size_t slot = Hash(key);; slot = (slot + 1) % kSlots) {
            const Slot& s = slots_[slot];
            if (s.key.empty()) {
                return nullptr;
            }
            if (s.key == key) {
                return &s.reading;
            }
        }
    }

private:
    static constexpr std::size_t kSlots = 256; // over three times the keys: few probes
    struct Slot {
        std::string_view key;
        KeyReading reading;
    };

    static std::size_t Hash(std::string_view key)
    {
        const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
        const std::size_t n = key.size();
        return (n * 131 + byte(0) * 31 + byte(n - 1) * 7 + byte(n / 2)) % kSlots;
    }

    void add(std::string_view key)
    {
        const bool seriesKey = key.starts_with("ser") || key.starts_with("scr") || key == "ui" || key == "prize" ||
                               key == "column" || key == "xtra";
        if (seriesKey) {
            return;
        }
        std::size_t slot = Hash(key);
        while (!slots_[slot].key.empty()) {
            slot = (slot + 1) % kSlots;
        }
        slots_[slot] = Slot{key, WorkOutKeyReading(key)};
    }

    std::array<Slot, kSlots> slots_{};
};

void ApplyReading(const KeyReading& reading, RecordContext& ctx);

} // namespace

bool ReadFrequentRecordKey(RecordContext& ctx)
{
    static const FrequentKeys keys;
    const KeyReading* reading = keys.find(ctx.key);
    if (reading == nullptr) {
        return false;
    }
    ctx.recordKeyApplied = true;
    ApplyReading(*reading, ctx);
    return true;
}

bool IsRaceResultKey(std::string_view key)
{
    return WorkOutKeyReading(key).kind != KeyReading::Kind::Unknown;
}

void ReadCompKey(RecordContext& ctx)
{
    ctx.recordKeyApplied = true;
    const std::string_view key = ctx.key;
    if (key.substr(0, 4) == "comp") {
        const ComField* field = FindCompField(key.substr(4));
        if (field != nullptr && !field->key.empty()) {
            SetCompFieldText(FindOrAddCompetitor(ctx), *field,
                             field->multiLine ? MultiLineValue(ctx.value) : ctx.value);
            PutCompetitor();
            return;
        }
    }
    ctx.recordKeyApplied = false;
}

namespace {

void ApplyReading(const KeyReading& reading, RecordContext& ctx)
{
    if (RefusedAsDamaged(ctx, reading.fieldsNeeded, reading.number)) {
        return;
    }
    switch (reading.kind) {
    case KeyReading::Kind::Alias:
        FindOrAddCompetitor(ctx).ALIAS = WholeOfValue(ctx.value);
        PutCompetitor();
        return;
    case KeyReading::Kind::HighPoint:
        FindOrAddCompetitor(ctx).ISHIGHPT = WholeOfValue(ctx.value);
        PutCompetitor();
        return;
    case KeyReading::Kind::CompField:
        SetCompFieldText(FindOrAddCompetitor(ctx), *reading.field,
                         reading.field->multiLine ? MultiLineValue(ctx.value) : ctx.value);
        PutCompetitor();
        return;
    case KeyReading::Kind::Rule:
        ApplyRule(*reading.rule, ctx);
        return;
    case KeyReading::Kind::Unknown:
        break;
    }
    ctx.recordKeyApplied = false;
    services::AddToLog("Unknown field in file = " + std::string(ctx.key));
}

} // namespace

void ReadRaceResultKey(RecordContext& ctx)
{
    ctx.recordKeyApplied = true;
    ApplyReading(ReadingOfKey(ctx.key), ctx);
}

} // namespace km::series_file
