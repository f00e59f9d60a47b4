#include "keelmark/series/col.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/persons.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::series {

Table<ColRecord> COLQ{ColByKind};
Table<ColRecord> KOLQ{ColByRank};
Table<GridColRecord> GRIDCOLQ;
Table<GridColMapRecord> GRIDCOLMAPQ{GridColMapByKind};

namespace {

#define KM_COL_DESC(label, type, width) TABLE_FIELD_DESC(ColRecord, label, type, width),
const FieldDesc<ColRecord> kColFields[] = {KM_COLQ_FIELDS(KM_COL_DESC)};
#undef KM_COL_DESC

// One row of the default column set; `blankName` sets NAME "BLANK", the other field columns are
// localised.
struct DefaultColumn {
    std::string_view spec;
    std::int32_t width;
    bool view;
    bool publish;
    bool blankName = false;
    std::int32_t what = kColField;
};

constexpr DefaultColumn kLeadingColumns[] = {
    {"MedicalFlag", 10, false, false, true},
    {"Exclude", 10, true, false, true},
    {"Alias", 10, true, false, true},
    {"Rank", 40, true, true},
    {"Medical", 40, false, false},
    {"Tally", 40, false, false},
    {"BowNumber", 40, false, false},
    {"Fleet", 40, true, true},
    {"Division", 40, false, false},
    {"Flight", 40, false, false},
    {"Seeding", 40, false, false},
    {"Boat", 40, true, true},
    {"Class", 40, true, true},
    {"SailNo", 40, true, true},
    {"AltSailNo", 40, false, false},
    {"Club", 40, true, true},
    {"HelmName", 40, true, true},
    {"CrewName", 40, true, true},
    {"Rating", 40, true, true},
    {"NewRating", 40, false, false},
    {"WindRats", 40, false, false},
    {"Formula", 40, false, false},
    {"Nat", 40, false, false},
    {"Platform", 40, false, false},
    {"Rig", 40, false, false},
    {"Sailmaker", 40, false, false},
    {"Foils", 40, false, false},
};

constexpr DefaultColumn kMiddleColumns[] = {
    {"District", 40, false, false},       {"Squad", 40, false, false},
    {"Area", 40, false, false},           {"Region", 40, false, false},
    {"Group", 40, false, false},          {"Status", 40, false, false},
    {"Medalist", 40, false, false},       {"Fee", 40, false, false},
    {"Paid", 40, false, false},           {"Sponsor", 40, false, false},
    {"SponsorWebsite", 40, false, false}, {"SponsorEmail", 40, false, false},
    {"Team", 40, false, false},           {"TeamWebsite", 40, false, false},
    {"TeamEmail", 40, false, false},
};

constexpr DefaultColumn kRaceColumns{"", 15, true, true, false, kColRaces};
constexpr DefaultColumn kClosingColumn{"", 40, true, false, true, kColClosing};

constexpr DefaultColumn kTrailingColumns[] = {
    {"CarriedFwd", 20, false, false}, {"Penalties", 20, false, false}, {"Total", 40, true, true},
    {"Nett", 40, true, true},         {"Notes", 40, false, false},     {"PrivateNotes", 40, false, false},
};

// The column codes that stay in COLQ whatever the switches (lower case).
constexpr std::string_view kAlwaysShown[] = {
    "class",        "club",        "fleet",       "nat",          "tally",        "boat",        "sailno",
    "altsailno",    "helmname",    "crewname",    "notes",        "privatenotes", "rating",      "newrating",
    "medical",      "medicalflag", "status",      "paid",         "fee",          "exclude",     "nett",
    "total",        "rank",        "bownumber",   "penalties",    "carriedfwd",   "division",    "helmid",
    "helmagegroup", "helmemail",   "helmwebsite", "helmsex",      "helmmemberno", "helmphone",   "helmphoto",
    "helmaddress",  "helmnotes",   "crewid",      "crewagegroup", "crewemail",    "crewwebsite", "crewsex",
    "crewmemberno", "crewphone",   "crewphoto",   "crewaddress",  "crewnotes",
};

const char* YesNoText(bool yes)
{
    return yes ? "Yes" : "No";
}

std::string LowerClipped(std::string_view text)
{
    return km::services::Lower(km::services::Clip(text));
}

// "^" + text translated; blank when the locale has no translation (it starts with "^").
std::string LocalizedOrBlank(std::string_view text)
{
    std::string translated = km::services::Translate("^" + std::string(text));
    if (!translated.empty() && translated.front() == '^') {
        translated.clear();
    }
    return translated;
}

void AddDefaultColumn(const DefaultColumn& c, std::int32_t& rank)
{
    COLQ.clearRecord();
    COLQ.rec.WHAT = c.what;
    COLQ.rec.SPEC = c.spec;
    COLQ.rec.WIDTH = c.width;
    COLQ.rec.VIEW = YesNoText(c.view);
    COLQ.rec.PUBLISH = YesNoText(c.publish);
    if (c.blankName) {
        COLQ.rec.NAME = "BLANK";
    } else if (c.what == kColField) {
        LocalizeColumnName();
    }
    COLQ.rec.RANK = rank++;
    COLQ.add(ColByKind);
}

// The position in COLQ of (what, spec); 0 when COLQ does not hold it. Leaves the current record.
long FindColumn(std::int32_t what, std::string_view spec)
{
    ColRecord probe;
    probe.WHAT = what;
    probe.SPEC = spec;
    return COLQ.find(ColByKind, probe);
}

bool IsBlankName(const ColRecord& column)
{
    return km::services::SameText(column.NAME, "BLANK");
}

// The Rating column takes the name of the rating system that the current scoring system and its
// fleet systems use, when they use just one; otherwise (none, or several) it stays "Rating".
std::string RatingHeadingText()
{
    const auto& system = SCRQ.rec.RATINGSYSTEM;
    if (km::services::IsBlank(system) || km::services::SameText(system, "none") || RatingSystemsInUse() != 0) {
        return "Rating";
    }
    return system.str();
}

std::string HeadingOf(const ColRecord& column, bool codeForBlank)
{
    std::string heading;
    if (column.WHAT == kColField && column.SPEC == "Rating") {
        if (!km::services::IsBlank(column.NAME)) {
            heading = column.NAME;
        } else {
            heading = RatingHeadingText();
        }
    } else {
        heading = km::services::IsBlank(column.NAME) ? column.SPEC.str() : column.NAME.str();
    }
    if (IsBlankName(column)) {
        heading = codeForBlank ? column.SPEC.str() : std::string();
    }
    return km::services::Clip(heading);
}

// ---- The names a publishing format can embed ------------------------------------------------------
//
// A format may name any field that has a column in COLQ. The codes of those columns, in the order
// of the field list, are worked out once per state of COLQ; which of them a given format names is
// worked out once per format. A cell then reads only the fields its format names.

struct FormatCache {
    unsigned long long generation = 0;
    std::vector<std::pair<std::string, const ComField*>> codes; // field-list order
    std::unordered_map<std::string, std::vector<std::size_t>> namesOfFormat;
};

FormatCache& Cache()
{
    static FormatCache cache;
    return cache;
}

// The names between backquotes, as the expansion reads them (blanks and line ends as spaces,
// trimmed).
std::vector<std::string> NamesIn(std::string_view format)
{
    std::vector<std::string> names;
    bool inName = false;
    std::string name;
    for (char c : format) {
        if (c == '`') {
            if (inName) {
                names.push_back(km::services::Trimmed(name));
            }
            inName = !inName;
            name.clear();
        } else if (inName) {
            name += (static_cast<unsigned char>(c) <= 32 || c == '\xA4') ? ' ' : c;
        }
    }
    return names;
}

const std::vector<std::size_t>& FieldsNamedIn(const std::string& format)
{
    FormatCache& cache = Cache();
    if (cache.generation != COLQ.generation()) {
        const long keep = COLQ.pointer();
        const ColRecord current = COLQ.rec;
        km::services::UQ list;
        FillCompFieldList(list, false);
        cache.codes.clear();
        for (const auto& row : list.rows) {
            cache.codes.emplace_back(row.STR, FindCompField(row.STR));
        }
        cache.namesOfFormat.clear();
        cache.generation = COLQ.generation();
        COLQ.rec = current;
        if (keep != 0) {
            COLQ.get(keep);
        }
    }
    auto it = cache.namesOfFormat.find(format);
    if (it == cache.namesOfFormat.end()) {
        std::vector<std::size_t> used;
        const auto names = NamesIn(format);
        for (std::size_t i = 0; i < cache.codes.size(); ++i) {
            for (const auto& name : names) {
                if (km::services::SameText(cache.codes[i].first, name)) {
                    used.push_back(i);
                    break;
                }
            }
        }
        it = cache.namesOfFormat.emplace(format, std::move(used)).first;
    }
    return it->second;
}

} // namespace

// Gets (what, spec) into COLQ's current record; false when COLQ does not hold it.
bool GetColumn(std::int32_t what, std::string_view spec)
{
    const long n = FindColumn(what, spec);
    return n != 0 && COLQ.get(n);
}

seriesrecords::ColumnRecord ColumnRecordOf(const ColRecord& column)
{
    return {column.WHAT,          column.SPEC.str(), column.RANK,       column.VIEW.str(),
            column.PUBLISH.str(), column.WIDTH,      column.NAME.str(), column.HTML.str()};
}

void FitColumnTexts(ColRecord& column)
{
    seriesrecords::ColumnRecord record = ColumnRecordOf(column);
    seriesrecords::FitColumnRecord(record);
    column.SPEC = record.spec;
    column.VIEW = record.view;
    column.PUBLISH = record.publish;
    column.NAME = record.name;
    column.HTML = record.html;
}

std::span<const FieldDesc<ColRecord>> ColFieldDescs()
{
    return kColFields;
}

void ClearColumns()
{
    COLQ.clear();
    KOLQ.clear();
    GRIDCOLQ.clear();
    GRIDCOLMAPQ.clear();
}

void LocalizeColumnName()
{
    if (km::services::LOCALEMQ.records() == 0) {
        return;
    }
    COLQ.rec.NAME = LocalizedOrBlank(km::services::Clip(COLQ.rec.SPEC));
}

void AddPersonColumns(std::int32_t& rank)
{
    const bool localise = km::services::LOCALEMQ.records() != 0;
    for (std::string_view role : kCrewRoles) {
        for (std::string_view attribute : kPersonAttributes) {
            COLQ.clearRecord();
            COLQ.rec.WHAT = kColField;
            COLQ.rec.SPEC = JoinClipped(role, attribute);
            COLQ.rec.WIDTH = 40;
            COLQ.rec.RANK = rank++;
            const bool shown = (role == "Helm" || role == "Crew") && attribute == "Name";
            COLQ.rec.VIEW = YesNoText(shown);
            COLQ.rec.PUBLISH = YesNoText(shown);
            if (localise) {
                std::string name = km::services::Translate("^" + std::string(role)) +
                                   km::services::Translate("^" + std::string(attribute));
                if (!name.empty() && name.front() == '^') {
                    name.clear();
                }
                COLQ.rec.NAME = name;
            }
            if (COLQ.find(ColByKind, COLQ.rec) == 0) {
                COLQ.add(ColByKind);
            }
        }
    }
}

namespace {

void BuildDefaultColumns()
{
    COLQ.free();
    std::int32_t rank = 1;
    for (const auto& c : kLeadingColumns) {
        AddDefaultColumn(c, rank);
    }
    AddPersonColumns(rank);
    for (const auto& c : kMiddleColumns) {
        AddDefaultColumn(c, rank);
    }
    AddDefaultColumn(kRaceColumns, rank);
    for (const auto& c : kTrailingColumns) {
        AddDefaultColumn(c, rank);
    }
    AddDefaultColumn(kClosingColumn, rank);
}

} // namespace

void DefaultColumns()
{
    // A series that brings its own columns brings its sort columns numbered in its own layout: the
    // grid laid out for the columns replaced here is no longer the one they number.
    GRIDCOLQ.free();
    GRIDCOLMAPQ.free();
    // Without a locale the set is always the same: it is built once and copied, which costs far
    // less than adding some two hundred columns in order one by one on every load. With a locale
    // the names are translated afresh, since the locale may change.
    if (km::services::LOCALEMQ.records() != 0) {
        BuildDefaultColumns();
        return;
    }
    static const Table<ColRecord> plain = [] {
        BuildDefaultColumns();
        Table<ColRecord> built = COLQ;
        return built;
    }();
    COLQ = plain;
}

namespace {

// The columns by kind, and among columns of one kind by rank: the order that a sort by rank and
// then a stable sort by kind leaves when the ranks are all different.
const Key<ColRecord> ColByKindThenRank{Asc<&ColRecord::WHAT>, Asc<&ColRecord::SPEC>, Asc<&ColRecord::RANK>};

// Positions (1-based) of the entries of `table` in order of rank; entries of equal rank keep their
// order in the table.
std::vector<long> PositionsByRank(const Table<ColRecord>& table)
{
    std::vector<long> positions(static_cast<std::size_t>(table.records()));
    std::iota(positions.begin(), positions.end(), 1L);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](long a, long b) { return table.at(a).RANK < table.at(b).RANK; });
    return positions;
}

} // namespace

void RenumberColumns(bool renumberAll)
{
    if (GetColumn(kColClosing, "")) {
        COLQ.rec.RANK = 1000;
        COLQ.put();
    }
    if (renumberAll) {
        // The ranks become 1, 2, 3... in the order of the ranks held, and the entries end in order of
        // kind, those of one kind by their new rank, with the last renumbered as the current record:
        // as sorting by rank, renumbering one by one and sorting back by kind would leave them, but
        // without moving and copying every entry twice (the entries are nearly always in that order
        // already, so the sorts find nothing to do).
        const std::vector<long> byRank = PositionsByRank(COLQ);
        for (std::size_t i = 0; i < byRank.size(); ++i) {
            COLQ.change(byRank[i], [&](ColRecord& column) { column.RANK = static_cast<std::int32_t>(i + 1); });
        }
        if (!byRank.empty()) {
            COLQ.rec = COLQ.at(byRank.back());
        }
        COLQ.sort(ColByKindThenRank);
        COLQ.sort(ColByKind);
    }
}

void GiveColumnsTheRanksOf(const Table<ColRecord>& before)
{
    std::vector<std::int32_t> ranks;
    ranks.reserve(static_cast<std::size_t>(before.records()));
    for (long i = 1; i <= before.records(); ++i) {
        ranks.push_back(before.at(i).RANK);
    }
    std::sort(ranks.begin(), ranks.end());
    const std::vector<long> byRank = PositionsByRank(COLQ);
    for (std::size_t i = 0; i < byRank.size() && i < ranks.size(); ++i) {
        COLQ.change(byRank[i], [&](ColRecord& column) { column.RANK = ranks[i]; });
    }
}

void MergeColumns()
{
    RenumberColumns(false);
    // The set-aside columns and the columns in use, together in order of rank (set-aside first
    // among equal ranks), each copied once.
    std::vector<ColRecord> work;
    work.reserve(static_cast<std::size_t>(KOLQ.records() + COLQ.records()));
    for (long i = 1; i <= KOLQ.records(); ++i) {
        work.push_back(KOLQ.at(i));
    }
    for (long i = 1; i <= COLQ.records(); ++i) {
        work.push_back(COLQ.at(i));
    }
    std::vector<std::size_t> byRank(work.size());
    std::iota(byRank.begin(), byRank.end(), std::size_t{0});
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](std::size_t a, std::size_t b) { return work[a].RANK < work[b].RANK; });
    KOLQ.free();
    COLQ.free();
    for (std::size_t i = 0; i < byRank.size(); ++i) {
        ColRecord& column = work[byRank[i]];
        column.RANK = static_cast<std::int32_t>(i + 1);
        bool inUse = true;
        if (column.WHAT == kColField) {
            const std::string code = LowerClipped(column.SPEC);
            if (code == "alias") {
                inUse = uiProp(13) != 0;
            } else if (code == "medalist") {
                inUse = uiProp(5) != 0;
            } else if (code == "flight") {
                inUse = uiProp(6) != 0;
            } else if (code == "windrats") {
                inUse = uiProp(10) != 0;
            } else if (std::find(std::begin(kAlwaysShown), std::end(kAlwaysShown), code) == std::end(kAlwaysShown)) {
                inUse = uiProp(12) != 0;
            }
        }
        Table<ColRecord>& target = inUse ? COLQ : KOLQ;
        target.rec = std::move(column);
        target.add();
    }
    COLQ.sort(ColByKind);
}

void CopyColumnQueue(const Table<ColRecord>& source, Table<ColRecord>& target)
{
    target.free();
    for (long i = 1; i <= source.records(); ++i) {
        target.rec = source.at(i);
        target.add(ColByKind);
    }
}

namespace {

// Exchanges the rank of (what, spec) with the nearest rank below (up) or above (down) it.
void MoveColumn(std::int32_t what, std::string_view spec, bool up)
{
    const long n = FindColumn(what, spec);
    if (n == 0) {
        return;
    }
    const std::int32_t rank = COLQ.at(n).RANK;
    long other = 0;
    for (long i = 1; i <= COLQ.records(); ++i) {
        const std::int32_t r = COLQ.at(i).RANK;
        const bool candidate = up ? (r > 0 && r < rank) : (r > rank && r < 1000000);
        if (candidate && (other == 0 || (up ? r > COLQ.at(other).RANK : r < COLQ.at(other).RANK))) {
            other = i;
        }
    }
    if (other == 0) {
        return;
    }
    const std::int32_t otherRank = COLQ.at(other).RANK;
    COLQ.get(other);
    COLQ.rec.RANK = rank;
    COLQ.put();
    COLQ.get(n);
    COLQ.rec.RANK = otherRank;
    COLQ.put();
}

} // namespace

void MoveColumnUp(std::int32_t what, std::string_view spec)
{
    MoveColumn(what, spec, true);
}

void MoveColumnDown(std::int32_t what, std::string_view spec)
{
    MoveColumn(what, spec, false);
}

namespace {

// Looks the column up in COLQ and stores what `change` sets; a column not in COLQ is left alone.
template <class Change> void ChangeColumn(std::int32_t what, std::string_view spec, Change change)
{
    if (GetColumn(what, spec)) {
        change(COLQ.rec);
        COLQ.put();
    }
}

} // namespace

void SetColumnView(std::int32_t what, std::string_view spec, std::string_view view)
{
    ChangeColumn(what, spec, [&](ColRecord& c) { c.VIEW = view; });
}

void SetColumnPublish(std::int32_t what, std::string_view spec, std::string_view publish)
{
    ChangeColumn(what, spec, [&](ColRecord& c) { c.PUBLISH = publish; });
}

void SetColumnName(std::int32_t what, std::string_view spec, std::string_view name)
{
    ChangeColumn(what, spec, [&](ColRecord& c) {
        c.NAME = name;
        FitColumnTexts(c);
    });
}

void SetColumnWidth(std::int32_t what, std::string_view spec, std::int32_t width)
{
    ChangeColumn(what, spec, [&](ColRecord& c) { c.WIDTH = width; });
}

std::string ColumnHeading(bool codeForBlank)
{
    return HeadingOf(COLQ.rec, codeForBlank);
}

std::string ColumnHeading(std::int32_t what, std::string_view spec, bool codeForBlank)
{
    if (GetColumn(what, spec)) {
        return HeadingOf(COLQ.rec, codeForBlank);
    }
    ColRecord probe;
    probe.WHAT = what;
    probe.SPEC = spec;
    for (long i = 1; i <= KOLQ.records(); ++i) {
        if (ColByKind.compare(KOLQ.at(i), probe) == 0) {
            return HeadingOf(KOLQ.at(i), codeForBlank);
        }
    }
    return probe.SPEC.str();
}

std::string FormatColumnValue(std::string_view code, std::string_view value)
{
    const std::string format = ColumnHtmlFormat(code);
    return format.empty() ? std::string(value) : FormatColumnValue(COMQ.rec, format, value);
}

std::string ColumnHtmlFormat(std::string_view code)
{
    if (!GetColumn(kColField, code) || km::services::IsBlank(COLQ.rec.HTML)) {
        return {};
    }
    return COLQ.rec.HTML;
}

std::string FormatColumnValue(const ComRecord& com, const std::string& format, std::string_view value)
{
    const auto& used = FieldsNamedIn(format);
    const auto& codes = Cache().codes;
    km::services::UQ list;
    for (std::size_t i : used) {
        list.rec = km::services::UQRecord{};
        list.rec.STR = codes[i].first;
        if (codes[i].second != nullptr) {
            list.rec.STR2 = km::services::HtmlEscape(CompFieldText(com, *codes[i].second));
        }
        list.add();
    }
    // The cell's own text is already HTML (escaped, or a link or flag image): it goes in as it is.
    list.rec = km::services::UQRecord{};
    list.rec.STR = "*";
    list.rec.STR2 = std::string(value);
    list.add();
    return km::services::ExpandBacktickNames(list, format);
}

bool GetViewColumn(long n, std::int32_t& what, std::string& spec)
{
    if (!GRIDCOLQ.get(n)) {
        what = 0;
        spec.clear();
        return false;
    }
    what = GRIDCOLQ.rec.WHAT;
    spec = GRIDCOLQ.rec.SPEC.str();
    return true;
}

std::int32_t GetViewColumnIndex(std::int32_t what, std::string_view spec)
{
    GridColMapRecord probe;
    probe.WHAT = what;
    probe.SPEC = spec;
    const long n = GRIDCOLMAPQ.find(GridColMapByKind, probe);
    if (n == 0) {
        return 0;
    }
    GRIDCOLMAPQ.get(n);
    return GRIDCOLMAPQ.rec.COL;
}

} // namespace km::series
