#include "keelmark/series/cell_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "keelmark/series/code_lookup.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/series/persons.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/html.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/pictures/pictures.h"
#include "platform/ui/colour.h"

namespace km::series {

namespace {

namespace sv = km::services;
using km::services::CODEFORMATQ;
using km::services::CodeFormatRecord;

bool SortMode(std::string_view mode)
{
    return !mode.empty() && sv::LowerChar(mode.front()) == 'k';
}
bool HtmlMode(std::string_view mode)
{
    return !mode.empty() && sv::LowerChar(mode.front()) == 'h';
}

// The picture "n020.4": twenty characters with leading zeros and four decimals, no sign. The rank
// order makes one for every competitor at every refresh, nearly all of whole numbers (ranks): those
// are written digit for digit, as the picture shows them, without its rounding.
std::string SortNumber(double value)
{
    constexpr double kDirectBelow = 1e6; // where the picture's own digits are exact
    if (value >= 0 && value < kDirectBelow && value == std::floor(value)) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
        std::string text(15 - static_cast<std::size_t>(end - digits), '0');
        text.append(digits, end);
        return text + ".0000";
    }
    return platform::pictures::FormatNumber(value, "n020.4");
}

std::string SortNumberIfNumeric(const std::string& text)
{
    return sv::IsNumberText(text) ? SortNumber(sv::TextToReal(text)) : text;
}

std::string Cut(std::string text, std::size_t width)
{
    if (text.size() > width) {
        text.resize(width);
    }
    return text;
}

// A character 164 in a display format or a value put into one shows as a blank.
char FormatChar(char c)
{
    return static_cast<unsigned char>(c) == 164 ? ' ' : c;
}
std::string FormatPart(std::string_view text)
{
    std::string out = sv::Clip(text);
    for (char& c : out) {
        c = FormatChar(c);
    }
    return out;
}

std::string WithLaps(std::string cell, const ResRecord& r)
{
    if (sv::IsNumberText(r.LAPS) && sv::TextToReal(r.LAPS) > 0) {
        cell = sv::Clip(cell) + "/" + sv::Trimmed(r.LAPS);
    }
    return cell;
}

std::string QueryIfBlank(std::string_view text)
{
    return sv::IsBlank(text) ? std::string("???") : std::string(text);
}

// The code of a kind-3 result: "DPI-3" for a code whose points are set by hand, "???" for none.
// Shown only: the result keeps its blank code.
std::string CodeCellText(const ResRecord& r, const std::string& cell)
{
    if (r.RESTYPE != kResCode) {
        return cell;
    }
    if (sv::IsBlank(r.CODE)) {
        return "???";
    }
    if (IsSetPointsByHand(r.CODE) != 0) {
        return sv::Clip(r.CODE) + "-" + sv::Trimmed(r.CODEPOINTS);
    }
    return r.CODE.str();
}

std::string CodeCellWithFormat(std::string_view mode, const ResRecord& r, const std::string& cell)
{
    if (r.RESTYPE != kResCode) {
        return cell;
    }
    const std::string rank = SortMode(mode) ? r.POSITION.str() : AddOrdinal(r.POSITION);
    return FormatCodeForDisplay(rank, cell, r.CODE);
}

// Finding the competitor's start sets its FLIGHT to the race's flight and fetches a result: both
// are put back, as showing a result never changes the records it shows.
std::string StartTimeOfCompetitor(const ResRecord& r, const RacRecord& race)
{
    StartList starts;
    ReadStartTimes(starts, race.STARTS);
    const std::string flight = COMQ.rec.FLIGHT;
    const ResRecord result = r;
    std::string time = CompetitorStartTime(starts, result.RACHANDLE);
    COMQ.rec.FLIGHT = flight;
    RESQ.rec = result;
    return time;
}

std::string StartNameOfCompetitor(const ResRecord& r, const RacRecord& race)
{
    StartList starts;
    ReadStartNames(starts, race.STARTS);
    const std::string flight = COMQ.rec.FLIGHT;
    const ResRecord result = r;
    std::string name = CompetitorStartName(starts, result.RACHANDLE, 1);
    COMQ.rec.FLIGHT = flight;
    RESQ.rec = result;
    return name;
}

// How a cell finds the competitor's start: by reading the race's starts and looking its flight up,
// or among starts the caller has read, in the flight of the result it holds.
struct StartFinder {
    RaceStarts* starts = nullptr;

    std::string time(const ResRecord& r, const RacRecord& race) const
    {
        return starts != nullptr ? starts->StartTime(r.RACEFLIGHT) : StartTimeOfCompetitor(r, race);
    }
    std::string name(const ResRecord& r, const RacRecord& race) const
    {
        return starts != nullptr ? starts->StartName(r.RACEFLIGHT, 1) : StartNameOfCompetitor(r, race);
    }
};

std::string ResultCell(std::string_view mode, const ResRecord& r, const RacRecord& race, const StartFinder& start);

} // namespace

// ---- Formatters -------------------------------------------------------------------------------------

std::string AddOrdinal(std::string_view rank)
{
    if (km::services::Options.FormatPos == 0 || !sv::IsNumberText(rank)) {
        return std::string(rank);
    }
    const double value = sv::TextToReal(rank);
    const long n = static_cast<long>(std::fabs(std::trunc(value))) % 100;
    const char* suffix = "th";
    if (n < 10 || n > 20) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return sv::Clip(rank) + sv::Translate(suffix);
}

namespace {

// Points repeat all over a series (every race has its 1, 2, 3 ...), and the grid and the pages show
// them by the hundred thousand: each points text is formatted once for the current system's
// decimals and zero suppression, and remembered while those stay the same.
// Looked up by the points text as it lies in the record, without a key string made for each look-up.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
struct PointsMemo {
    std::string places;
    bool suppressZero = false;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> texts;
};
inline constexpr std::size_t kPointsMemoSize = 20000;

std::string FormatPointsNow(std::string_view points, const std::string& places, bool suppressZero);

} // namespace

std::string FormatPoints(std::string_view points)
{
    if (sv::IsBlank(points)) {
        return {};
    }
    static PointsMemo memo;
    const std::string places = sv::Trimmed(SCRQ.rec.POINTSPLACES);
    const bool suppressZero = SCRQ.rec.SUPPRESSZERO == std::string_view("Yes");
    if (places != memo.places || suppressZero != memo.suppressZero || memo.texts.size() >= kPointsMemoSize) {
        memo.texts.clear();
        memo.places = places;
        memo.suppressZero = suppressZero;
    }
    if (const auto found = memo.texts.find(points); found != memo.texts.end()) {
        return found->second;
    }
    return memo.texts.emplace(std::string(points), FormatPointsNow(points, places, suppressZero)).first->second;
}

namespace {

std::string FormatPointsNow(std::string_view points, const std::string& places, bool suppressZero)
{
    if (!sv::IsNumberText(points)) {
        return std::string(points);
    }
    std::string text = sv::Trimmed(
        platform::pictures::FormatNumber(sv::TextToReal(points), "@n-10." + (places.empty() ? "0" : places)));
    if (suppressZero && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

} // namespace

std::string CssRgb(std::int32_t colour)
{
    const int rgb = platform::ui::ToRgb(colour);
    return "rgb(" + std::to_string((rgb >> 16) & 255) + "," + std::to_string((rgb >> 8) & 255) + "," +
           std::to_string(rgb & 255) + ")";
}

std::string ApplyCodeFormat(std::string_view format, std::string_view rank, std::string_view points,
                            std::string_view code)
{
    const std::string f = sv::LeftJustify(format);
    const std::string r = FormatPart(sv::LeftJustify(rank));
    const std::string p = FormatPart(sv::LeftJustify(points));
    const std::string c = FormatPart(sv::LeftJustify(code));
    std::string out;
    for (const char ch : sv::Clip(f)) {
        switch (ch) {
        case 'c':
            out += c;
            break;
        case 'C':
            out += sv::Upper(c);
            break;
        case 'p':
            out += p;
            break;
        case 'r':
            out += r;
            break;
        default:
            out += FormatChar(ch);
            break;
        }
    }
    return sv::Clip(out);
}

std::string FormatCodeForDisplay(std::string_view rank, std::string_view points, std::string_view code)
{
    const std::string key = CodeKey(sv::Trimmed(code));
    std::string format;
    bool found = false;
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        const auto& c = SCRCODEQ.at(i);
        if (c.HANDLE == SCRQ.rec.HANDLE && c.KEYCODE == std::string_view(key)) {
            if (!sv::IsBlank(c.FORMAT)) {
                format = c.FORMAT.str();
                found = true;
            }
            break;
        }
    }
    if (!found && CODEFORMATQ.records() > 0) {
        const CodeFormatRecord* byCode = nullptr;
        const CodeFormatRecord* byDefault = nullptr;
        for (long i = 1; i <= CODEFORMATQ.records(); ++i) {
            const auto& f = CODEFORMATQ.at(i);
            if (byCode == nullptr && f.KEYCODE == std::string_view(key)) {
                byCode = &f;
            }
            if (byDefault == nullptr && f.KEYCODE == std::string_view("default")) {
                byDefault = &f;
            }
        }
        const CodeFormatRecord* use = byCode != nullptr ? byCode : byDefault;
        if (use != nullptr) {
            format = use->FORMAT.str();
            found = true;
        }
    }
    if (!found) {
        return sv::Clip(sv::Clip(points) + " " + sv::Clip(code));
    }
    return ApplyCodeFormat(format, rank, points, code);
}

std::string ApplyDiscardFormat(std::string_view mode, std::string_view format, std::string_view cell, bool strike)
{
    if (sv::IsBlank(cell)) {
        return {};
    }
    const std::string c = FormatPart(sv::LeftJustify(cell));
    std::string out;
    for (const char ch : sv::Clip(sv::LeftJustify(format))) {
        if (ch == 'd') {
            out += c;
        } else {
            out += FormatChar(ch);
        }
    }
    out = sv::Clip(out);
    if (HtmlMode(mode)) {
        out = sv::HtmlEscape(out);
        if (strike && !sv::IsBlank(out)) {
            out = "<del>" + out + "</del>";
        }
    }
    return out;
}

// ---- Cells ----------------------------------------------------------------------------------------

std::string CompetitorFieldText(std::string_view mode, std::string_view field)
{
    return CompetitorFieldText(mode, field, COMQ.rec);
}

std::string CompetitorFieldText(std::string_view mode, std::string_view field, const ComRecord& c)
{
    std::string text;
    if (SortMode(mode)) {
        if (sv::SameText(field, "Rank")) {
            if (sv::SameText(c.RANK, "DNQ")) {
                const double count = static_cast<double>(COMQ.records());
                const double nett = sv::TextToReal(c.NETT);
                text = SortNumber(c.ISHIGHPT != 0 ? count + 1000000 - nett * 100 : nett * 100 + count);
            } else {
                text = SortNumber(sv::TextToReal(c.RANK));
            }
            return text;
        }
        return Cut(SortNumberIfNumeric(GetCompField(c, field)), 1000);
    }
    const bool html = HtmlMode(mode);
    const std::string fieldKey = sv::Trimmed(field);
    if (sv::SameText(field, "Rank")) {
        text = AddOrdinal(c.RANK);
    } else if (sv::SameText(field, "Nett")) {
        text = FormatPoints(c.NETT);
    } else if (sv::SameText(field, "Penalties")) {
        text = FormatPoints(c.PENALTIES);
    } else if (sv::SameText(field, "CarriedFwd")) {
        text = FormatPoints(c.CARRIEDFWD);
    } else if (sv::SameText(field, "Total")) {
        text = FormatPoints(c.TOTAL);
    } else if (sv::SameText(field, "Exclude")) {
        text = c.EXCLUDE != 0 ? "x" : "";
    } else if (sv::SameText(field, "Alias")) {
        text = c.ALIAS != 0 ? "@" : "";
    } else if (sv::SameText(field, "MedicalFlag")) {
        text = c.MEDICALFLAG != 0 ? "+" : "";
    } else if (html && SER.serflagspub != 0 && field == "Nat") {
        const std::string nation = sv::Clip(GetCompField(c, field));
        text = "<img class=\"natflag\" title=\"" + sv::HtmlEscape(nation) + "\" src=\"" +
               sv::HtmlEscape(sv::Clip(sv::FlagImageUrl(nation))) + "\">";
        if (SER.serflagstext != 0) {
            text += "<br><span class=\"nattext\">" + sv::HtmlEscape(nation) + "</span>";
        }
    } else if (html && SER.serisafpub != 0 && IsPersonAttribute("Id", fieldKey) != 0) {
        const std::string id = GetCompField(c, field);
        text = sv::IsBlank(id) ? std::string("&nbsp;") : sv::HtmlLink(sv::SailorBioUrl(id), id);
    } else if (html && IsPersonAttribute("Website", fieldKey) != 0) {
        const std::string site = GetCompField(c, field);
        text = sv::IsBlank(site) ? std::string("website") : sv::HtmlLink(site, "website");
    } else if (html && IsPersonAttribute("Name", fieldKey) != 0) {
        const std::string role = RoleOfPersonKey(fieldKey);
        const std::string name = GetCompField(c, field);
        const std::string site = GetCompField(c, role + "Website");
        const std::string id = GetCompField(c, role + "Id");
        if (!sv::IsBlank(site)) {
            text = sv::HtmlLink(site, name);
        } else if (!sv::IsBlank(id)) {
            text = sv::HtmlLink(sv::SailorBioUrl(id), name);
        } else {
            text = sv::NbspIfBlank(sv::HtmlEscape(name));
        }
    } else if (html && sv::SameText(field, "Team")) {
        text = sv::HtmlLink(c.TEAMWEBSITE, c.TEAM);
    } else if (html && sv::SameText(field, "Sponsor")) {
        text = sv::HtmlLink(c.SPONSORWEBSITE, c.SPONSOR);
    } else {
        text = GetCompField(c, field);
        if (html) {
            text = sv::HtmlEscape(text);
        }
    }
    if (html) {
        text = sv::Clip(FormatColumnValue(fieldKey, text));
        std::string withBreaks;
        for (const char ch : text) {
            if (ch == '|') {
                withBreaks += "<br>";
            } else {
                withBreaks += ch;
            }
        }
        text = withBreaks;
    }
    return Cut(text, 1000);
}

std::string ResultCellText(std::string_view mode)
{
    const ResRecord r = RESQ.rec; // shown, never changed
    GetRace(r.RACHANDLE);
    GetCompetitor(r.COMHANDLE);
    RESQ.rec = r;
    std::string cell = ResultCell(mode, r, RACQ.rec, StartFinder{});
    RESQ.rec = r;
    return cell;
}

std::string ResultCellText(std::string_view mode, const ResRecord& result, const RacRecord& race, RaceStarts& starts)
{
    return ResultCell(mode, result, race, StartFinder{&starts});
}

namespace {

std::string ResultCell(std::string_view mode, const ResRecord& r, const RacRecord& race, const StartFinder& start)
{
    const bool sort = SortMode(mode);
    const bool none = r.RESTYPE == kResNone;
    std::string cell;
    const std::int32_t view = SER.serelapsedview;
    switch (view) {
    case 1:
        if (r.RESTYPE == kResPlace) {
            cell = QueryIfBlank(r.RECORDEDPOS);
        } else if (r.RESTYPE == kResElapsed) {
            cell = sort ? (sv::IsBlank(r.ELAPSED) ? std::string("???") : std::to_string(sv::DeformatElapsed(r.ELAPSED)))
                        : WithLaps(QueryIfBlank(r.ELAPSED), r);
        } else if (r.RESTYPE == kResFinish) {
            cell = sort ? (sv::IsBlank(r.FINISHTIME) ? std::string("???")
                                                     : std::to_string(sv::DeformatDateTime(r.FINISHTIME)))
                        : WithLaps(QueryIfBlank(r.FINISHTIME), r);
        }
        cell = CodeCellText(r, cell);
        if (!sv::IsBlank(r.RACEFLIGHT)) {
            if (sort) {
                cell = SortNumberIfNumeric(cell);
            }
            cell = std::string(1, r.RACEFLIGHT.str().front()) + " " + cell;
        }
        break;
    case 2:
        if (!none) {
            cell = sort ? std::to_string(sv::DeformatElapsed(r.CORRECTED)) : WithLaps(r.CORRECTED.str(), r);
        }
        cell = CodeCellWithFormat(mode, r, cell);
        break;
    case 3:
    case 12:
        if (!none) {
            cell = FormatPoints(r.POINTS);
        }
        if (view == 3 && !sort) {
            cell = CodeCellWithFormat(mode, r, cell);
        }
        break;
    case 4:
    case 13:
        if (!none) {
            cell = sort ? r.POSITION.str() : AddOrdinal(r.POSITION);
        }
        if (view == 4 && !sort) {
            cell = CodeCellWithFormat(mode, r, cell);
        }
        break;
    case 5:
        if (!sv::IsBlank(r.RATING)) {
            cell = r.RATING.str();
        } else if (!sv::IsBlank(r.RATING2)) {
            cell = sort ? sv::Clip(r.RATING2) : ">" + sv::Clip(r.RATING2);
        }
        break;
    case 6:
        if (!none) {
            cell = sort ? std::to_string(sv::DeformatElapsed(r.EWIN)) : sv::Clip(r.EWIN);
        }
        cell = CodeCellWithFormat(mode, r, cell);
        break;
    case 7:
        if (!none) {
            cell = sv::Clip(r.RWIN);
        }
        cell = CodeCellWithFormat(mode, r, cell);
        break;
    case 8: {
        std::string time = sv::Clip(r.STARTTIME);
        if (sv::IsBlank(time) && none) {
            time = start.time(r, race);
        }
        cell = sort ? std::to_string(sv::DeformatDateTime(time)) : time;
        break;
    }
    case 9:
        cell = r.RACEFLIGHT.str();
        break;
    case 10:
        cell = start.name(r, race);
        break;
    case 11:
        if (!none) {
            cell = sort ? std::to_string(sv::DeformatElapsed(r.ELAPSED)) : WithLaps(r.ELAPSED.str(), r);
        }
        cell = CodeCellText(r, cell);
        break;
    default:
        break;
    }
    cell = sv::LeftJustify(cell);
    if (!sort && r.DISCARD != 0 && SER.serhidediscards == 0) {
        cell = ApplyDiscardFormat(mode, km::services::Options.DiscardFormat, cell,
                                  km::services::Options.DiscardStrike != 0);
    } else if (HtmlMode(mode)) {
        cell = sv::HtmlEscape(cell); // codes and their formats are the series' texts
    }
    if (sort) {
        cell = SortNumberIfNumeric(cell);
    }
    if (HtmlMode(mode)) {
        cell = sv::NbspIfBlank(cell);
    }
    return Cut(cell, 100);
}

} // namespace

std::string RaceLabel()
{
    const RacRecord& r = RACQ.rec;
    if (!sv::IsBlank(r.NAME)) {
        return sv::Clip(r.NAME);
    }
    std::string label = "R" + std::to_string(r.RANK);
    if (sv::IsYes(SCRQ.rec.FINALS)) {
        const long first = static_cast<long>(sv::TextToReal(SCRQ.rec.FINALSFIRST));
        if (r.RANK < first) {
            label = "Q" + std::to_string(r.RANK);
        } else {
            label = "F" + std::to_string(r.RANK - first + 1);
        }
    }
    if (sv::IsYes(SCRQ.rec.MEDAL) && static_cast<long>(sv::TextToReal(SCRQ.rec.MEDALRACE)) == r.RANK) {
        label = "M";
    }
    return label;
}

std::string CompetitorLabel()
{
    const ComRecord& c = COMQ.rec;
    const std::string helm = sv::Clip(c.HELMNAME);
    const std::string crew = sv::Clip(c.CREWNAME);
    std::string names;
    if (!sv::IsBlank(helm) && !sv::IsBlank(crew)) {
        names = helm + " & " + crew;
    } else {
        names = !sv::IsBlank(helm) ? helm : crew;
    }
    names = sv::Clip(Cut(names, 100));
    const std::string cls = sv::Clip(c.CLASS);
    const std::string sail = sv::Clip(c.SAILNO);
    const std::string boat = sv::Clip(c.BOAT);
    auto filled = [](const std::string& t) { return !sv::IsBlank(t); };
    std::string label;
    const bool n = filled(names);
    if (n && filled(cls) && filled(sail) && filled(boat)) {
        label = cls + " " + sail + " " + names + " - " + boat;
    } else if (n && filled(cls) && filled(sail)) {
        label = cls + " " + sail + " " + names;
    } else if (n && filled(cls) && filled(boat)) {
        label = cls + " " + names + " - " + boat;
    } else if (n && filled(sail)) {
        label = sail + " " + names;
    } else if (n && filled(cls)) {
        label = cls + " " + names;
    } else if (n && filled(boat)) {
        label = boat + " " + names;
    } else if (n) {
        label = names;
    } else if (filled(cls) && filled(sail)) {
        label = cls + " " + sail;
    } else if (filled(cls) && filled(boat)) {
        label = cls + " " + boat;
    } else if (filled(sail)) {
        label = sail;
    } else if (filled(boat)) {
        label = boat;
    } else if (!sv::IsBlank(c.TALLY)) {
        label = sv::Clip(c.TALLY);
    } else if (filled(cls)) {
        label = cls;
    } else if (!sv::IsBlank(c.CLUB)) {
        label = sv::Clip(c.CLUB);
    } else if (!sv::IsBlank(c.RATING)) {
        label = sv::Clip(c.RATING);
    }
    for (const auto* prefix : {&c.NAT, &c.FLIGHT, &c.FLEET}) {
        if (!sv::IsBlank(*prefix)) {
            label = sv::Clip(*prefix) + " - " + label;
        }
    }
    label = sv::Clip(label);
    return label.empty() ? std::string("Ambiguous") : label;
}

} // namespace km::series
