/*
 * Applies one series-level record at a time, which the caller hands over in a RecordContext.
 * ReadSeriesKey picks the reader by the key's prefix or whole name; a "ser" key is tried as a
 * current option first, then as an older key, and only then as an older column or scoring key.
 * Current records go straight into the series tables through their shared record buffers, which
 * are filled first and then added or put. Most older keys go into the legacy tables and values,
 * except that older column keys and prizes are applied to the current tables at once.
 */
#include "keelmark/series_file/reader_series_keys.h"

#include <array>
#include <cstdint>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/services/log.h"
#include "keelmark/services/text.h"
#include "seriesrecords/column_record.h"
#include "seriesrecords/joined_parts.h"

namespace km::series_file {

using namespace km::series;

std::string SeriesVersion;

namespace {

using platform::tables::FieldType;

// A text shorter than the prefix is no special case: substr stops at its end and the comparison
// fails.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Writes into whichever record the reference was bound to: ReadScoringKey binds it to SCRQ.rec,
// ReadLegacyScoringKey to Legacy.scoring.
void SetField(const platform::tables::FieldRef& ref, std::string_view value)
{
    switch (ref.type) {
    case FieldType::Long:
        ref.asLong() = TextToWhole(value);
        break;
    case FieldType::Real:
        ref.asReal() = TextToWhole(value);
        break;
    case FieldType::String:
        ref.setText(value);
        break;
    }
}

// ---- Series options -----------------------------------------------------------------------------

bool ReadOption(RecordContext& ctx)
{
    // Taken before the option lookup, so that the version found in the file never goes through
    // SetSeriesOption.
    if (ctx.key == "serversion") {
        SeriesVersion = services::Clip(std::string_view(ctx.value).substr(0, 20));
        return true;
    }
    const OptionDef* option = FindSeriesOption(ctx.key);
    if (option == nullptr) {
        return false;
    }
    // A refused value leaves the option as it was, but the key still counts as read: returning
    // false would send it on to the readers of older keys.
    if (!RefusedAsDamaged(ctx, seriesrecords::kFieldsToValue, option->type != FieldType::String)) {
        SetSeriesOption(*option, option->multiLine ? MultiLineValue(ctx.value) : ctx.value);
    }
    return true;
}

// ---- Scoring systems and codes ------------------------------------------------------------------

bool ReadScoringKey(RecordContext& ctx)
{
    // A code is a whole record in one value, so it replaces all of SCRCODEQ.rec and needs no
    // scoring system looked up first.
    if (ctx.key == "scrcode") {
        km::series::SCRCODEQ.rec = km::series::ReadScrCodeValue(ctx.value);
        km::series::AddCodeInKeyOrder(km::series::SCRCODEQ);
        return true;
    }
    const km::series::ScrFieldInfo* field = km::series::FindScrFileKey(ctx.key);
    if (field == nullptr) {
        return false;
    }
    // Checked before the scoring system is looked up, so that a refused record cannot add a
    // system.
    if (RefusedAsDamaged(ctx, seriesrecords::kFieldsToFirstHandle, field->desc.type != FieldType::String)) {
        return true;
    }
    // Each record carries a single field, so the system is fetched, changed in that field and
    // stored again for every key.
    FindOrAddScoringSystem(ctx);
    SetField(field->desc.of(km::series::SCRQ.rec), field->multiLine ? MultiLineValue(ctx.value) : ctx.value);
    PutScoringSystem();
    return true;
}

// ---- Interface switches, prizes, columns, extra records -----------------------------------------

void ReadUi(const RecordContext& ctx)
{
    const ValueParts parts(ctx.value);
    UIQ.clearRecord();
    // The position here is the position in the stored value: index 2, COMPFIELDS, takes part 3.
    // Moving or inserting an entry would shift the switches of files already written; a value with
    // fewer parts gives empty text for the rest.
    std::int32_t* const order[] = {&UIQ.rec.LITE,           &UIQ.rec.MULTIPLESS,       &UIQ.rec.COMPFIELDS,
                                   &UIQ.rec.COMPALIAS,      &UIQ.rec.SPLITSTARTS,      &UIQ.rec.QUALPROFILE,
                                   &UIQ.rec.RACEWEIGHTS,    &UIQ.rec.MEDALRACE,        &UIQ.rec.APPLE,
                                   &UIQ.rec.NONSTDRACETIES, &UIQ.rec.NONSTDSERIESTIES, &UIQ.rec.NONSTDSERIESSUM,
                                   &UIQ.rec.WINDRATINGS,    &UIQ.rec.HIGHPOINT,        &UIQ.rec.NATPUB};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        *order[i] = TextToWhole(parts[i + 1]);
    }
    UIQ.add();
}

// Without a selection ("sersprize") part 3 is not looked at, and PACKED stays as clearRecord left
// it.
void ReadPrize(const RecordContext& ctx, bool withSelection)
{
    const ValueParts parts(ctx.value);
    SERPRIZEQ.clearRecord();
    SERPRIZEQ.rec.NUM = TextToWhole(parts[1]);
    SERPRIZEQ.rec.CATEGORY = seriesrecords::DecodePart(parts[2]);
    if (withSelection) {
        SERPRIZEQ.rec.PACKED = seriesrecords::DecodePart(parts[3]);
    }
    // As the next save writes it: a category that an older file holds with many "~" or "&#", which are
    // written as longer codes now, is cut there so that the selection after it is written whole.
    FitPrizeTexts(SERPRIZEQ.rec);
    SERPRIZEQ.add();
}

void ReadColumn(const RecordContext& ctx)
{
    const seriesrecords::ColumnRecord column = seriesrecords::ReadColumnRecord(ctx.value);
    const platform::tables::Text<100> spec = column.spec;
    // Only field columns have their spec checked, and an unknown one is just logged: the lookup
    // below decides whether the record is used.
    if (column.what == kColField && IsCompFieldKey(spec) == 0) {
        services::AddToLog("Unknown column Id in file = " + spec.str());
    }
    COLQ.rec.WHAT = column.what;
    COLQ.rec.SPEC = spec;
    // Kind and spec are set first because the lookup goes by them, and the other fields only
    // afterwards, since the fetched column would overwrite them. A column that is not in the table
    // is dropped, never added.
    if (!COLQ.get(ColByKind)) {
        return;
    }
    COLQ.rec.RANK = column.rank;
    COLQ.rec.VIEW = column.view;
    COLQ.rec.PUBLISH = column.publish;
    COLQ.rec.WIDTH = column.width;
    COLQ.rec.NAME = column.name;
    COLQ.rec.HTML = column.html;
    FitColumnTexts(COLQ.rec); // as the next save writes them
    COLQ.put();
}

void ReadXtra(RecordContext& ctx)
{
    if (RefusedAsDamaged(ctx, seriesrecords::kFieldsToFirstHandle, false)) {
        return;
    }
    // The two handles serve as an inclusive range of content types here: 100 and 199 remove types
    // 100, 150 and 199, but not 200. If the first is the larger, nothing is removed. Counting down
    // keeps a removal from renumbering entries still to be visited.
    if (ctx.shortValue == "+++clear+++") {
        // Every entry whose content type lies in the range goes (the range may be wide: walk the
        // entries, not the numbers).
        for (long i = XTRAQ.records(); i >= 1; --i) {
            XTRAQ.get(i);
            if (XTRAQ.rec.CONTENTTYPE >= ctx.comHandle && XTRAQ.rec.CONTENTTYPE <= ctx.racHandle) {
                XTRAQ.remove();
            }
        }
        return;
    }
    // An entry already held for the content type is removed first, so a later record in the file
    // replaces an earlier one. The buffer is cleared again before the add because the lookup may
    // have loaded the old entry into it.
    XTRAQ.clearRecord();
    XTRAQ.rec.CONTENTTYPE = ctx.comHandle;
    if (XTRAQ.get(XtraByType)) {
        XTRAQ.remove();
    }
    XTRAQ.clearRecord();
    XTRAQ.rec.CONTENTTYPE = ctx.comHandle;
    XTRAQ.rec.CONTENT = ctx.value;
    XTRAQ.add(XtraByType);
}

// ---- Keys of older versions ---------------------------------------------------------------------

// The legacy column keys: "ser" + name + "col" (width), + "colname" (heading), "serview" + name +
// "col" (shown and published) where the column has one.
struct LegacyColumn {
    std::string_view name;
    std::string_view code;
    // When false, ReadLegacyColumnKey does not take the "serview" key: "serviewtotalcol" is not
    // matched.
    bool viewKey;
};
// For helm, "serhelmcol" sets the width of column HelmName, "serhelmcolname" its heading and
// "serviewhelmcol" its view and publish settings. The code can differ from the name altogether:
// total stands for Nett and pos for Rank.
constexpr std::array<LegacyColumn, 15> kLegacyColumns{{
    {"fleet", "Fleet", true},
    {"flight", "Flight", true},
    {"tally", "Tally", true},
    {"boat", "Boat", true},
    {"class", "Class", true},
    {"sailno", "SailNo", true},
    {"crew", "CrewName", true},
    {"helm", "HelmName", true},
    {"club", "Club", true},
    {"nat", "Nat", true},
    {"rating", "Rating", true},
    {"newrating", "NewRating", true},
    {"total", "Nett", false},
    {"pos", "Rank", false},
    {"notes", "Notes", true},
}};

bool ReadLegacyColumnKey(const RecordContext& ctx)
{
    // The races column is a kind of its own with an empty code, and only its width has an older
    // key.
    if (ctx.key == "serracecol") {
        SetColumnWidth(kColRaces, "", TextToWhole(ctx.value));
        return true;
    }
    for (const auto& c : kLegacyColumns) {
        const std::string base = "ser" + std::string(c.name) + "col";
        // Whole keys are compared, so neither "rating" and "newrating" nor a width key and its
        // longer "name" form can be mixed up, whatever the table's order.
        if (ctx.key == base) {
            SetColumnWidth(kColField, c.code, TextToWhole(ctx.value));
            return true;
        }
        if (ctx.key == base + "name") {
            SetColumnName(kColField, c.code, ctx.value);
            return true;
        }
        if (c.viewKey && ctx.key == "serview" + std::string(c.name) + "col") {
            const std::string yes = YesNoText("Yes", ctx.value);
            SetColumnView(kColField, c.code, yes);
            SetColumnPublish(kColField, c.code, yes);
            return true;
        }
    }
    return false;
}

// The 25 scoring settings that older files kept as series keys: "ser" + the field's label.
constexpr std::array<std::string_view, 25> kLegacyScoringKeys{
    "serratsysa",
    "serratsysb",
    "serhighpointformula",
    "serlowpointformula",
    "sercustomhighpoints",
    "serwindindexeda",
    "serwindindexedb",
    "serqualprofile",
    "sertie1",
    "sertie2",
    "sertie2back",
    "sertie2starts",
    "serincludediscards",
    "sercustompoints",
    "serexpr",
    "serexpr2",
    "serexpr3",
    "serratingvalue",
    "serdiscardlist",
    "serraceties",
    "serpointsplaces",
    "serpointsaccumulation",
    "serratingsystem",
    "serpointssystem",
    "serflights",
};

bool ReadLegacyScoringKey(const RecordContext& ctx)
{
    for (const auto key : kLegacyScoringKeys) {
        if (ctx.key != key) {
            continue;
        }
        // The label is the key without "ser", so "sertie1" looks up "tie1"; "serratingvalue" is
        // the one key whose field has another label. A label that is not found leaves the key
        // unread.
        const std::string_view label = key == "serratingvalue" ? std::string_view("RATINGMODE") : key.substr(3);
        const int index = km::series::ScrFieldIndex(label);
        if (index < 0) {
            return false;
        }
        const auto& field = km::series::ScrFields()[static_cast<std::size_t>(index)];
        SetField(field.desc.of(Legacy.scoring), ctx.value);
        // Marks that at least one older scoring key was stored in Legacy.scoring.
        Legacy.scoringFlag = true;
        return true;
    }
    return false;
}

bool ReadLegacySeriesKey(const RecordContext& ctx)
{
    const std::string_view key = ctx.key;
    if (key == "serfinals") {
        Legacy.finals = TextToWhole(ctx.value);
    } else if (key == "serfinalsfirst") {
        Legacy.finalsFirst = TextToWhole(ctx.value);
    } else if (key == "serfinalsnameraces") {
        Legacy.finalsNameRaces = TextToWhole(ctx.value);
    } else if (key == "serfleetscored") {
        Legacy.fleetScored = TextToWhole(ctx.value);
    } else if (key == "serwindstrengths") {
        Legacy.windStrengths = services::Clip(std::string_view(ctx.value).substr(0, 100));
    } else if (key == "serscoringsystem") {
        Legacy.scoringSystemName = services::Clip(std::string_view(ctx.value).substr(0, 100));
    } else if (key == "sergroupscored") {
        // Shares its target with "serscoringsystem", so the later of the two in the file wins, but
        // a blank value changes nothing. "Fleet" becomes "Score by Fleet"; the prefix takes 9 of
        // the 100 characters, leaving 91 for the value.
        if (!services::IsBlank(ctx.value)) {
            Legacy.scoringSystemName = services::Clip(("Score by " + std::string(ctx.value)).substr(0, 100));
        }
    } else if (key == "sercode") {
        const ValueParts parts(ctx.value);
        auto& r = LSERCODEQ.rec;
        LSERCODEQ.clearRecord();
        r.CODE = parts[1];
        r.METHOD = parts[2];
        r.VALUE = parts[3];
        r.DISCARDABLE = parts[4];
        r.CAMETOSTARTAREA = parts[5];
        r.STR1 = parts[6];
        r.DATA1 = TextToWhole(parts[7]);
        r.STR2 = parts[8];
        r.DATA2 = TextToWhole(parts[9]);
        r.STR3 = parts[10];
        r.EXAMPLE = parts[11];
        r.STARTED = parts[12];
        r.FINISHED = parts[13];
        r.PENALTY = parts[14];
        // Renamed before the row is added, so the legacy table never holds the older method name.
        if (services::SameText(r.METHOD, "average points")) {
            r.METHOD = "Set points by hand";
        }
        LSERCODEQ.add();
    } else if (key == "serrules") {
        const ValueParts parts(ctx.value);
        LSERRULESQ.clearRecord();
        LSERRULESQ.rec.FIELD = parts[1];
        LSERRULESQ.rec.VALUE = parts[2];
        LSERRULESQ.rec.VALUE2 = parts[3];
        LSERRULESQ.rec.DISCARDS = parts[4];
        LSERRULESQ.rec.RATINGSYSTEM = parts[5];
        LSERRULESQ.add();
    } else if (key == "serfleet") {
        const ValueParts parts(ctx.value);
        LSERFLEETQ.clearRecord();
        LSERFLEETQ.rec.FLEET = parts[1];
        LSERFLEETQ.rec.DISCARDS = parts[2];
        // Part 3 of the value is passed over, so the part numbers run one ahead of the fields from
        // here on.
        LSERFLEETQ.rec.RATINGSYSTEM = parts[4];
        LSERFLEETQ.rec.DISTANCE = parts[5];
        LSERFLEETQ.add();
    } else if (key == "sersprize") {
        ReadPrize(ctx, false);
    } else {
        return ReadLegacyColumnKey(ctx) || ReadLegacyScoringKey(ctx);
    }
    return true;
}

} // namespace

// ---- Composite and multi-line values --------------------------------------------------------------

ValueParts::ValueParts(std::string_view value)
{
    // Every bar ends a part, even an empty one: "a||b|" gives four parts, and an empty value gives
    // one. The parts are views into the value, whose text must stay unchanged while they are used.
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = value.find('|', start);
        if (bar == std::string_view::npos) {
            parts_.push_back(value.substr(start));
            break;
        }
        parts_.push_back(value.substr(start, bar - start));
        start = bar + 1;
    }
}

std::string_view ValueParts::operator[](std::size_t n) const
{
    // Zero is ruled out before the subtraction, which would wrap round in an unsigned index.
    return n >= 1 && n <= parts_.size() ? parts_[n - 1] : std::string_view{};
}

std::string MultiLineValue(std::string_view value)
{
    std::string text;
    // Each bar makes the text one character longer, so up to 16 bars fit without growing the
    // buffer again.
    text.reserve(value.size() + 16);
    for (const char c : value) {
        if (c == '|') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

// ---- The reader -----------------------------------------------------------------------------------

void ReadSeriesKey(RecordContext& ctx)
{
    // Assumed true until the end is reached: a branch that takes the key must return, or the last
    // line marks it as not applied.
    ctx.seriesKeyApplied = true;
    const std::string_view key = ctx.key;
    if (StartsWith(key, "ser")) {
        // The order matters: a key that is a current option never reaches the older readers.
        if (ReadOption(ctx) || ReadLegacySeriesKey(ctx)) {
            return;
        }
    } else if (StartsWith(key, "scr")) {
        if (ReadScoringKey(ctx)) {
            return;
        }
    } else if (key == "ui") {
        ReadUi(ctx);
        return;
    } else if (key == "prize") {
        ReadPrize(ctx, true);
        return;
    } else if (key == "column") {
        ReadColumn(ctx);
        return;
    } else if (key == "xtra") {
        ReadXtra(ctx);
        return;
    }
    ctx.seriesKeyApplied = false;
}

} // namespace km::series_file
