/*
 * Turns competitor, result and race records into the short texts shown in the grid, in exports and
 * on published pages. A mode text picks sort key, HTML or plain text, and the same helpers serve
 * all three. A competitor field is resolved once in a CompetitorFieldCell and then asked for each
 * record. A result goes through ResultCell, which builds the text by view and passes the points
 * and position views on to ScoresCell; both end in FinishCell. Points and code texts depend on
 * SCRQ.rec, so the right scoring system must be current before a cell is made, and the kept points
 * texts are dropped when its settings change.
 */
#include "keelmark/series/cell_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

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

// Only the first character counts, so a longer text starting with "K" or "k" is a sort mode too,
// and an empty mode is plain text.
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
    // The lower bound also turns away NaN, since no comparison with it holds. Negative numbers and
    // fractions go to the picture below.
    if (value >= 0 && value < kDirectBelow && value == std::floor(value)) {
        // A whole number below a million has at most six digits, so to_chars cannot run out of
        // room here and its error code is not looked at.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
        // Fifteen characters of whole number and the five of ".0000" make the twenty of the
        // picture: 12 becomes thirteen zeros, "12" and ".0000". The widths must agree with the
        // picture's, or keys from the two paths would not sort together.
        std::string text(15 - static_cast<std::size_t>(end - digits), '0');
        text.append(digits, end);
        return text + ".0000";
    }
    return platform::pictures::FormatNumber(value, "n020.4");
}

// Texts that are not numbers, such as a sail number with letters, pass through unchanged and sort
// as text.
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
    // The cast is needed because plain char may be signed: 164 would then be held as a negative
    // value and never compare equal.
    return static_cast<unsigned char>(c) == 164 ? ' ' : c;
}
std::string FormatPart(std::string_view text)
{
    // Clipping comes before the replacement, so a blank made from a character 164 is not clipped
    // here.
    std::string out = sv::Clip(text);
    for (char& c : out) {
        c = FormatChar(c);
    }
    return out;
}

// Adds the laps to a time: "1:02:03" with 4 laps gives "1:02:03/4". With laps blank, zero or not a
// number the cell is returned as it came, its trailing blanks included.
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
    // This test comes before the lookup by code, so a blank code never reaches IsSetPointsByHand.
    if (sv::IsBlank(r.CODE)) {
        return "???";
    }
    if (IsSetPointsByHand(r.CODE) != 0) {
        return sv::Clip(r.CODE) + "-" + sv::Trimmed(r.CODEPOINTS);
    }
    return r.CODE.str();
}

// The cell built so far goes in as the points of the code format, so "p" in a format stands for
// whatever the view shows: a corrected time in view 2, a position in view 4. Results that are not
// codes keep their cell.
std::string CodeCellWithFormat(std::string_view mode, const ResultColumns::Shown& r, const std::string& cell)
{
    if (r.kind != kResCode) {
        return cell;
    }
    // A sort key gets the bare position, without the ordinal suffix.
    const std::string rank = SortMode(mode) ? std::string(r.position) : AddOrdinal(r.position);
    return FormatCodeForDisplay(rank, cell, r.code);
}

// Finding the competitor's start sets its FLIGHT to the race's flight and fetches a result: both
// are put back, as showing a result never changes the records it shows.
std::string StartTimeOfCompetitor(const ResRecord& r, const RacRecord& race)
{
    StartList starts;
    ReadStartTimes(starts, race.STARTS);
    const std::string flight = COMQ.rec.FLIGHT;
    // Copied before the lookup because r may refer to RESQ.rec itself, which the lookup
    // overwrites. The copy is also what RESQ.rec is left holding, so the caller's result has to be
    // the current one for nothing to change.
    const ResRecord result = r;
    std::string time = CompetitorStartTime(starts, result.RACHANDLE);
    COMQ.rec.FLIGHT = flight;
    RESQ.rec = result;
    return time;
}

// Works on the same current records as StartTimeOfCompetitor and needs the same saving before the
// lookup and putting back after it.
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
// or among starts the caller has read, for the competitor entry it holds in the flight of the result.
struct StartFinder {
    // The two pointers go together: when starts is set, com is used without a test. Neither is
    // owned, so both must outlive the finder. Left null, the finder works on the current
    // competitor in COMQ.rec instead.
    RaceStarts* starts = nullptr;
    const ComRecord* com = nullptr;

    std::string time(const ResRecord& r, const RacRecord& race) const
    {
        return starts != nullptr ? starts->StartTime(*com, r.RACEFLIGHT) : StartTimeOfCompetitor(r, race);
    }
    std::string name(const ResRecord& r, const RacRecord& race) const
    {
        return starts != nullptr ? starts->StartName(*com, r.RACEFLIGHT, 1) : StartNameOfCompetitor(r, race);
    }
};

void ResultCell(std::string& cell, std::string_view mode, const ResRecord& r, const RacRecord& race,
                const StartFinder& start);
void ScoresCell(std::string& cell, std::string_view mode, const ResultColumns::Shown& r, std::int32_t view);
void FinishCell(std::string& cell, std::string_view mode, bool discard);

} // namespace

// ---- Formatters -------------------------------------------------------------------------------------

void AppendOrdinal(std::string& out, std::string_view rank)
{
    // With ordinals off, or for a rank such as "DNQ", the text is appended exactly as given,
    // trailing blanks included.
    if (km::services::Options.FormatPos == 0 || !sv::IsNumberText(rank)) {
        out += rank;
        return;
    }
    const double value = sv::TextToReal(rank);
    // The last two digits decide the suffix: 111 leaves 11 and gets "th", while 121 leaves 21 and
    // gets "st". A fraction is cut off, not rounded, and the sign is ignored.
    const long n = static_cast<long>(std::fabs(std::trunc(value))) % 100;
    const char* suffix = "th";
    // Ten to twenty keep "th"; without this test 11, 12 and 13 would become "11st", "12nd" and
    // "13rd".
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
    out += rank.substr(0, rank.find_last_not_of(' ') + 1); // without trailing blanks (none: empty)
    // The suffix goes through translation by itself, so the number and its suffix are never looked
    // up as one text.
    out += sv::Translate(suffix);
}

std::string AddOrdinal(std::string_view rank)
{
    std::string text;
    AppendOrdinal(text, rank);
    return text;
}

namespace {

// The picture points are written in, read again only when the current scoring system's decimals
// or zero suppression change: the grid and the pages show points by the hundred thousand.
// Most points are small whole numbers (places), and a refresh shows each of them hundreds of times:
// the text of each is made once, the general way, and kept with the picture.
struct PointsFormat {
    std::string places = "?"; // the decimals text the picture was read for; none matches at first
    bool suppressZero = false;
    platform::pictures::NumberPicture picture;
    std::vector<std::string> wholes; // by the whole number: its text, once made (empty: not yet)
};

// Gives the one shared format, brought up to date with SCRQ.rec. The reference is to a static that
// a later call under other settings changes in place, so use it at once and do not hold it while
// the current scoring system may change.
PointsFormat& CurrentPointsFormat()
{
    static PointsFormat format;
    static std::string givenPlaces = "?"; // the settings' texts as last given, so that the same texts
    static std::string givenSuppress;     // cost a comparison only
    if (SCRQ.rec.POINTSPLACES.view() == givenPlaces && SCRQ.rec.SUPPRESSZERO.view() == givenSuppress) {
        return format;
    }
    givenPlaces = SCRQ.rec.POINTSPLACES.view();
    givenSuppress = SCRQ.rec.SUPPRESSZERO.view();
    const std::string_view places = sv::TrimmedView(SCRQ.rec.POINTSPLACES);
    const bool suppressZero = SCRQ.rec.SUPPRESSZERO == std::string_view("Yes");
    // The second comparison is on the trimmed decimals and the yes/no meaning of the suppression.
    // Settings that differ only in blanks around the decimals therefore keep the picture and the
    // texts already made.
    if (places != format.places || suppressZero != format.suppressZero) {
        format.places = places;
        format.suppressZero = suppressZero;
        // Decimals "2" give the picture "@n-10.2"; blank decimals count as none and give
        // "@n-10.0".
        format.picture = platform::pictures::ReadNumberPicture("@n-10." + (places.empty() ? "0" : format.places));
        // The kept texts were written in the old picture, so they must go whenever it or the zero
        // suppression changes.
        format.wholes.clear();
    }
    return format;
}

// Points as most series hold them ("12", "7.5", "-3.25"): a sign, at most eleven digits, and no more
// decimals than the picture shows, read as their whole count of the picture's last place. Rounding
// such a number at the picture's places changes nothing, so it is written from its digits without a
// conversion to a binary fraction and back. Any other text (more decimals, an exponent, blanks
// around it) gives false and goes the general way.
bool ReadPlainPoints(std::string_view text, int places, std::uint64_t& scaled, bool& negative)
{
    constexpr std::size_t kMostDigits = 11; // far within what the general way rounds exactly
    // Set even when the function goes on to return false; the caller uses it and the scaled number
    // only after true.
    negative = !text.empty() && text.front() == '-';
    text.remove_prefix(negative ? 1 : 0);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Digits are needed on both sides of a point, so ".5" and "5." are refused. Digits of the
    // whole part and places of the picture are counted together: with two places "123456789" still
    // fits the eleven, "1234567890" does not. This bound also keeps the sum below from overflowing
    // 64 bits.
    if (whole.empty() || !digits(whole) || !digits(fraction) || (point != std::string_view::npos && fraction.empty()) ||
        fraction.size() > static_cast<std::size_t>(places) ||
        whole.size() + static_cast<std::size_t>(places) > kMostDigits) {
        return false;
    }
    scaled = 0;
    for (const char c : whole) {
        scaled = scaled * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Decimals missing from the text count as zeros. With two places "7.5" grows from 7 to 75 to
    // 750, and "-3.25" gives 325 with the sign kept apart in negative.
    for (int i = 0; i < places; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        scaled = scaled * 10 + (k < fraction.size() ? static_cast<std::uint64_t>(fraction[k] - '0') : 0);
    }
    return true;
}

} // namespace

namespace {

// Appends one number in the picture. What `out` held before is left alone: the trimming below
// works only from the position where this number starts.
void AppendPointsAsPictured(std::string& out, std::string_view points, const PointsFormat& format)
{
    const std::size_t start = out.size();
    std::uint64_t scaled = 0;
    bool negative = false;
    if (ReadPlainPoints(points, format.picture.places, scaled, negative)) {
        platform::pictures::AppendScaledNumber(out, scaled, negative, format.picture);
    } else if (sv::IsNumberText(points)) {
        platform::pictures::AppendNumber(out, sv::TextToReal(points), format.picture);
    } else {
        // A text that is not a number is shown as it stands and leaves before the trimming of
        // blanks and zeros, which is meant for pictured numbers.
        out += points;
        return;
    }
    // The picture right-aligns the number in its width; the cell shows it without the blanks.
    const std::size_t first = out.find_first_not_of(' ', start);
    out.erase(start, (first == std::string::npos ? out.size() : first) - start);
    // Only a text with a decimal point loses zeros, or "100" would shrink to "1". "12.50" becomes
    // "12.5"; "12.00" first becomes "12." and then loses the point as well.
    if (format.suppressZero && out.find('.', start) != std::string::npos) {
        while (out.size() > start && out.back() == '0') {
            out.pop_back();
        }
        if (out.size() > start && out.back() == '.') {
            out.pop_back();
        }
    }
}

} // namespace

// Short whole numbers are answered from the kept texts, indexed by their value; the rest are
// written anew at each call. Blank points add nothing.
void AppendPoints(std::string& out, std::string_view points)
{
    std::size_t whole = 0;
    if (ShortWholeOf(points, whole)) {
        PointsFormat& format = CurrentPointsFormat();
        // Grows only as far as the largest number met. ShortWholeOf admits at most four digits, so
        // the list never passes 10,000 entries.
        if (whole >= format.wholes.size()) {
            format.wholes.resize(whole + 1);
        }
        std::string& text = format.wholes[whole];
        // An empty entry means not made yet; the text is written straight into its slot, and later
        // calls for the same number only copy it.
        if (text.empty()) {
            AppendPointsAsPictured(text, points, format);
        }
        out += text;
        return;
    }
    if (sv::IsBlank(points)) {
        return;
    }
    AppendPointsAsPictured(out, points, CurrentPointsFormat());
}

// Refusing leading zeros gives each number a single accepted text, which lets callers keep one
// text per value. `value` may hold a partial number after false: "12a" leaves 12 in it.
bool ShortWholeOf(std::string_view text, std::size_t& value)
{
    if (text.empty() || text.size() > 4 || (text.front() == '0' && text.size() > 1)) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

std::string FormatPoints(std::string_view points)
{
    std::string text;
    AppendPoints(text, points);
    return text;
}

std::string CssRgb(std::int32_t colour)
{
    // The shifts below expect red in bits 16 to 23, while the given colour has it in the lowest
    // byte, so the conversion must come first: colour 255 is pure red and gives "rgb(255,0,0)".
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
    // One pass over the format, so letters inside the inserted texts are not replaced again: "c
    // (p)" with code "dnc" and points "12" gives "dnc (12)". Small "c", "p" and "r" cannot be used
    // as literal letters in a format, but "P" and "R" can.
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

// Tries the current scoring system's format for the code, then the global one for the code, then
// the global "default". Each table is searched from record 1, and the first record that matches is
// the one used.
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
            // The search ends at the first record for this code even when its format is blank; the
            // global formats are then tried.
            break;
        }
    }
    if (!found && CODEFORMATQ.records() > 0) {
        // Both candidates are gathered in one pass because the default record may stand before the
        // one for the code. The test for null keeps the first of several equal keys.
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
        // With blank points this text begins with a blank; a result cell loses it again in
        // FinishCell.
        return sv::Clip(sv::Clip(points) + " " + sv::Clip(code));
    }
    return ApplyCodeFormat(format, rank, points, code);
}

std::string ApplyDiscardFormat(std::string_view mode, std::string_view format, std::string_view cell, bool strike)
{
    // A blank cell gives no text at all, so a format like "(d)" does not leave empty brackets.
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
        // Escaping comes after the format is applied, so characters of the format are escaped too,
        // and before the tags are added, which would otherwise show as text.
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
    // Makes a cell for this one call, with the field lookup that goes with it; for a whole column
    // keep one CompetitorFieldCell instead.
    return CompetitorFieldCell(mode, field).text(c);
}

CompetitorFieldCell::CompetitorFieldCell(std::string_view mode, std::string_view field)
    : sort_(SortMode(mode)), html_(HtmlMode(mode))
{
    // In sort mode only the rank is special. "Nett", "Total" and the like are read as ordinary
    // fields, and numbers among them are padded in text(). No HTML format is looked up.
    if (sort_) {
        shown_ = sv::SameText(field, "Rank") ? Shown::Rank : Shown::Field;
        if (shown_ == Shown::Field) {
            field_ = FieldOfCode(field);
        }
        return;
    }
    static constexpr std::pair<std::string_view, Shown> kShownOtherwise[] = {
        {"Rank", Shown::Rank},           {"Nett", Shown::Nett},
        {"Penalties", Shown::Penalties}, {"CarriedFwd", Shown::CarriedFwd},
        {"Total", Shown::Total},         {"Exclude", Shown::Exclude},
        {"Alias", Shown::Alias},         {"MedicalFlag", Shown::MedicalFlag}};
    for (const auto& [name, shown] : kShownOtherwise) {
        if (sv::SameText(field, name)) {
            shown_ = shown;
            break;
        }
    }
    const std::string fieldKey = sv::Trimmed(field);
    // Read before the return below, because points, marks and ranks go through the column's format
    // too. From there on field_ stays unset for those cells, and text() does not touch it for
    // them.
    if (html_) {
        format_ = ColumnHtmlFormat(fieldKey);
    }
    if (shown_ != Shown::Field) {
        return;
    }
    field_ = FieldOfCode(field);
    if (!html_) {
        return;
    }
    nation_ = field == "Nat";
    personId_ = IsPersonAttribute("Id", fieldKey) != 0;
    website_ = IsPersonAttribute("Website", fieldKey) != 0;
    personName_ = IsPersonAttribute("Name", fieldKey) != 0;
    team_ = sv::SameText(field, "Team");
    sponsor_ = sv::SameText(field, "Sponsor");
    // The website and Id fields of the same person are named by the role with a suffix. Finding
    // them here leaves only the reading of the record for each competitor.
    if (personName_) {
        const std::string role = RoleOfPersonKey(fieldKey);
        roleWebsite_ = FieldOfCode(role + "Website");
        roleId_ = FieldOfCode(role + "Id");
    }
}

// Sort keys return early and never pass through the column's format. The other modes build the
// text by what the column shows, and HTML then goes on to published().
std::string CompetitorFieldCell::text(const ComRecord& c) const
{
    if (sort_) {
        if (shown_ != Shown::Rank) {
            return Cut(SortNumberIfNumeric(field_.text(c)), 1000);
        }
        // Competitors with rank "DNQ" are ordered by nett points, smaller keys first. With 40
        // competitors and nett 12.5 the low-point key is 1250 + 40 = 1290; with high points it is
        // 1000040 - 1250 = 998790, so more points give a smaller key. The count is that of COMQ,
        // whichever entry is being shown.
        if (sv::SameText(c.RANK, "DNQ")) {
            const double count = static_cast<double>(COMQ.records());
            const double nett = sv::TextToReal(c.NETT);
            return SortNumber(c.ISHIGHPT != 0 ? count + 1000000 - nett * 100 : nett * 100 + count);
        }
        return SortNumber(sv::TextToReal(c.RANK));
    }
    std::string text;
    switch (shown_) {
    case Shown::Rank:
        AppendOrdinal(text, c.RANK);
        break;
    case Shown::Nett:
        AppendPoints(text, c.NETT);
        break;
    case Shown::Penalties:
        AppendPoints(text, c.PENALTIES);
        break;
    case Shown::CarriedFwd:
        AppendPoints(text, c.CARRIEDFWD);
        break;
    case Shown::Total:
        AppendPoints(text, c.TOTAL);
        break;
    case Shown::Exclude:
        text = c.EXCLUDE != 0 ? "x" : "";
        break;
    case Shown::Alias:
        text = c.ALIAS != 0 ? "@" : "";
        break;
    case Shown::MedicalFlag:
        text = c.MEDICALFLAG != 0 ? "+" : "";
        break;
    case Shown::Field:
        if (html_) {
            // htmlText calls published() itself, so its result is returned at once; going on would
            // apply the column's format twice.
            return htmlText(c);
        }
        text = field_.text(c);
        break;
    }
    if (!html_) {
        return Cut(std::move(text), 1000);
    }
    return published(std::move(text), c);
}

// The HTML of a field cell not shown otherwise: a flag, a link, or the field escaped.
std::string CompetitorFieldCell::htmlText(const ComRecord& c) const
{
    std::string text;
    // With flags not published a nation falls through to the last branch and shows as escaped
    // text; a person's Id does the same while sailor links are off.
    if (nation_ && SER.serflagspub != 0) {
        const std::string nation = sv::Clip(field_.text(c));
        text = "<img class=\"natflag\" title=\"" + sv::HtmlEscape(nation) + "\" src=\"" +
               sv::HtmlEscape(sv::Clip(sv::FlagImageUrl(nation))) + "\">";
        if (SER.serflagstext != 0) {
            text += "<br><span class=\"nattext\">" + sv::HtmlEscape(nation) + "</span>";
        }
    } else if (personId_ && SER.serisafpub != 0) {
        const std::string id = field_.text(c);
        // A blank Id becomes a non-breaking space instead of a link to nobody.
        text = sv::IsBlank(id) ? std::string("&nbsp;") : sv::HtmlLink(sv::SailorBioUrl(id), id);
    } else if (website_) {
        const std::string site = field_.text(c);
        // Without an address the word "website" still shows, but as plain text.
        text = sv::IsBlank(site) ? std::string("website") : sv::HtmlLink(site, "website");
    } else if (personName_) {
        const std::string name = field_.text(c);
        const std::string site = roleWebsite_.text(c);
        const std::string id = roleId_.text(c);
        // The person's own website is preferred, then the bio page by Id; with neither, the name
        // is shown escaped and unlinked.
        if (!sv::IsBlank(site)) {
            text = sv::HtmlLink(site, name);
        } else if (!sv::IsBlank(id)) {
            text = sv::HtmlLink(sv::SailorBioUrl(id), name);
        } else {
            text = sv::NbspIfBlank(sv::HtmlEscape(name));
        }
    } else if (team_) {
        text = sv::HtmlLink(c.TEAMWEBSITE, c.TEAM);
    } else if (sponsor_) {
        text = sv::HtmlLink(c.SPONSORWEBSITE, c.SPONSOR);
    } else {
        text = sv::HtmlEscape(field_.text(c));
    }
    return published(std::move(text), c);
}

// The cell's HTML through the column's format, without trailing blanks, each "|" a line break, at
// most 1000 characters.
std::string CompetitorFieldCell::published(std::string text, const ComRecord& c) const
{
    // The text is already HTML when the column's format receives it. Line breaks are made
    // afterwards, so a "|" that comes from the format turns into a break as well.
    if (!format_.empty()) {
        text = FormatColumnValue(c, format_, text);
    }
    const std::size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    if (text.find('|') != std::string::npos) {
        std::string withBreaks;
        for (const char ch : text) {
            if (ch == '|') {
                withBreaks += "<br>";
            } else {
                withBreaks += ch;
            }
        }
        text = std::move(withBreaks);
    }
    // Cut last, so the tags and breaks count towards the limit.
    return Cut(std::move(text), 1000);
}

std::string ResultCellText(std::string_view mode)
{
    const ResRecord r = RESQ.rec; // shown, never changed
    // Both fetches come before ResultCell, whose start views work from RACQ.rec and COMQ.rec when
    // no starts are given. RESQ.rec is put back after them so that the shown result is current
    // while the cell is built.
    GetRace(r.RACHANDLE);
    GetCompetitor(r.COMHANDLE);
    RESQ.rec = r;
    std::string cell;
    ResultCell(cell, mode, r, RACQ.rec, StartFinder{});
    RESQ.rec = r;
    return cell;
}

void WriteResultCell(std::string& cell, std::string_view mode, const ComRecord& com, const ResRecord& result,
                     const RacRecord& race, RaceStarts& starts)
{
    // The finder only borrows starts and com for this call. The cell still follows SCRQ.rec, the
    // options and the view in SER, so those must be set as for ResultCellText.
    ResultCell(cell, mode, result, race, StartFinder{&starts, &com});
}

bool ViewShowsScores(std::int32_t view)
{
    // These numbers must stay the same as the cases that ResultCell hands to ScoresCell, and 3 and
    // 12 must stay the points views there and in ScoresCells.
    return view == 3 || view == 4 || view == 12 || view == 13;
}

ResultColumns::Shown ScoresOfResult(const ResRecord& result)
{
    ResultColumns::Shown shown;
    shown.known = true;
    shown.kind = result.RESTYPE;
    shown.code = result.CODE.view();
    shown.points = result.POINTS.view();
    shown.position = result.POSITION.view();
    shown.discard = result.DISCARD != 0;
    return shown;
}

void WriteScoresCell(std::string& cell, std::string_view mode, const ResultColumns::Shown& scores)
{
    // The view is read from SER at each call, while a ScoresCells fixes points or positions when
    // it is made. If the view changed in between, texts would be kept under the wrong number.
    ScoresCell(cell, mode, scores, SER.serelapsedview);
}

// The reference may point into the list of numbers, which moves when it grows, or to the scratch
// text, which is written over. Use or copy it before the next call.
const std::string& ScoresCells::text(const ResultColumns::Shown& scores)
{
    if (scores.kind == kResCode) {
        key_.assign(scores.code);
        // The zero characters keep the parts apart, so code "A" with points "11" and code "A1"
        // with points "1" get different keys.
        key_ += '\0';
        key_ += scores.points;
        key_ += '\0';
        key_ += scores.position;
        key_ += '\0';
        key_ += scores.discard ? 'd' : '-';
        const auto [it, added] = codes_.try_emplace(key_);
        if (added) {
            WriteScoresCell(it->second, mode_, scores);
        }
        return it->second;
    }
    std::size_t value = 0;
    // A result of kind none shows no number whatever its fields hold, so it must not share an
    // entry with a real result. Texts such as "7.5" have no index and are made each time.
    if (scores.kind == kResNone || !ShortWholeOf(byPoints_ ? scores.points : scores.position, value)) {
        WriteScoresCell(scratch_, mode_, scores);
        return scratch_;
    }
    // Two entries for each number, the kept result and the discarded one: 12 is at 24, and at 25
    // when discarded.
    const std::size_t k = value * 2 + (scores.discard ? 1 : 0);
    if (k >= numbers_.size()) {
        numbers_.resize(k + 1);
    }
    // The optional tells a text not made yet from one that was made and came out empty.
    std::optional<std::string>& made = numbers_[k];
    if (!made) {
        WriteScoresCell(scratch_, mode_, scores);
        made = scratch_;
    }
    return *made;
}

namespace {

// A text field, or "???" when it is blank.
void AppendQueryIfBlank(std::string& cell, std::string_view text)
{
    if (sv::IsBlank(text)) {
        cell += "???";
    } else {
        cell += text;
    }
}

// The cell's text is built in `cell`, which the caller may reuse from cell to cell: the common views
// (places, points, positions) append straight from the record's fields; the rarer ones build their
// text as before.
void ResultCell(std::string& cell, std::string_view mode, const ResRecord& r, const RacRecord& race,
                const StartFinder& start)
{
    const bool sort = SortMode(mode);
    const bool none = r.RESTYPE == kResNone;
    const bool code = r.RESTYPE == kResCode;
    // The caller may pass the text of the previous cell; several branches append or write nothing,
    // so old text would show through.
    cell.clear();
    const std::int32_t view = SER.serelapsedview;
    switch (view) {
    case 1:
        if (r.RESTYPE == kResPlace) {
            AppendQueryIfBlank(cell, r.RECORDEDPOS);
        } else if (r.RESTYPE == kResElapsed) {
            cell = sort ? (sv::IsBlank(r.ELAPSED) ? std::string("???") : std::to_string(sv::DeformatElapsed(r.ELAPSED)))
                        : WithLaps(QueryIfBlank(r.ELAPSED), r);
        } else if (r.RESTYPE == kResFinish) {
            cell = sort ? (sv::IsBlank(r.FINISHTIME) ? std::string("???")
                                                     : std::to_string(sv::DeformatDateTime(r.FINISHTIME)))
                        : WithLaps(QueryIfBlank(r.FINISHTIME), r);
        }
        if (code) {
            cell = CodeCellText(r, cell);
        }
        if (!sv::IsBlank(r.RACEFLIGHT)) {
            // The number is padded before the flight letter goes in front, as FinishCell pads only
            // a cell that is a number as a whole. Keys then sort by flight first and by number
            // within it.
            if (sort) {
                cell = SortNumberIfNumeric(cell);
            }
            cell.insert(cell.begin(), {r.RACEFLIGHT.view().front(), ' '});
        }
        break;
    case 2:
        if (!none) {
            cell = sort ? std::to_string(sv::DeformatElapsed(r.CORRECTED)) : WithLaps(r.CORRECTED.str(), r);
        }
        cell = CodeCellWithFormat(mode, ScoresOfResult(r), cell);
        break;
    case 3:
    case 12:
    case 4:
    case 13:
        // ScoresCell has already run FinishCell. Breaking out to the call at the end would apply
        // the discard format and the HTML escaping a second time.
        ScoresCell(cell, mode, ScoresOfResult(r), view);
        return;
    case 5:
        if (!sv::IsBlank(r.RATING)) {
            cell += r.RATING.view();
        } else if (!sv::IsBlank(r.RATING2)) {
            // The second rating is marked with ">" when the first is blank. The sort key leaves
            // the mark out so that it can still be read as a number.
            cell = sort ? sv::Clip(r.RATING2) : ">" + sv::Clip(r.RATING2);
        }
        break;
    case 6:
        if (!none) {
            cell = sort ? std::to_string(sv::DeformatElapsed(r.EWIN)) : sv::Clip(r.EWIN);
        }
        cell = CodeCellWithFormat(mode, ScoresOfResult(r), cell);
        break;
    case 7:
        if (!none) {
            cell = sv::Clip(r.RWIN);
        }
        cell = CodeCellWithFormat(mode, ScoresOfResult(r), cell);
        break;
    case 8: {
        std::string time = sv::Clip(r.STARTTIME);
        // The race's starts are consulted only for a competitor without a result; a result with a
        // blank start time stays blank.
        if (sv::IsBlank(time) && none) {
            time = start.time(r, race);
        }
        cell = sort ? std::to_string(sv::DeformatDateTime(time)) : time;
        break;
    }
    case 9:
        cell += r.RACEFLIGHT.view();
        break;
    case 10:
        cell = start.name(r, race);
        break;
    case 11:
        if (!none) {
            cell = sort ? std::to_string(sv::DeformatElapsed(r.ELAPSED)) : WithLaps(r.ELAPSED.str(), r);
        }
        if (code) {
            cell = CodeCellText(r, cell);
        }
        break;
    default:
        break;
    }
    FinishCell(cell, mode, r.DISCARD != 0);
}

// The points and positions views: only the result's kind, code, points, position and discard mark.
void ScoresCell(std::string& cell, std::string_view mode, const ResultColumns::Shown& r, std::int32_t view)
{
    const bool sort = SortMode(mode);
    const bool none = r.kind == kResNone;
    const bool code = r.kind == kResCode;
    cell.clear();
    if (view == 3 || view == 12) {
        if (!none) {
            AppendPoints(cell, r.points);
        }
        // Views 12 and 13 show a code result by its number alone; 3 and 4 put it through the code
        // format. Sort keys stay bare numbers in all four.
        if (view == 3 && !sort && code) {
            cell = CodeCellWithFormat(mode, r, cell);
        }
    } else {
        if (!none) {
            if (sort) {
                cell += r.position;
            } else {
                AppendOrdinal(cell, r.position);
            }
        }
        if (view == 4 && !sort && code) {
            cell = CodeCellWithFormat(mode, r, cell);
        }
    }
    FinishCell(cell, mode, r.discard);
}

// What every view does to its cell last: no leading blanks, the discard format, HTML, the sort
// number, at most 100 characters.
void FinishCell(std::string& cell, std::string_view mode, bool discard)
{
    const bool sort = SortMode(mode);
    // For a cell of blanks only, the search gives npos, and the smaller of the two values erases
    // the whole text.
    cell.erase(0, std::min(cell.find_first_not_of(' '), cell.size()));
    // Sort keys skip the discard format, since brackets would stop the cell from being read as a
    // number. ApplyDiscardFormat escapes HTML itself, so the two branches together escape a cell
    // exactly once.
    if (!sort && discard && SER.serhidediscards == 0) {
        cell = ApplyDiscardFormat(mode, km::services::Options.DiscardFormat, cell,
                                  km::services::Options.DiscardStrike != 0);
    } else if (HtmlMode(mode)) {
        cell = sv::HtmlEscape(cell); // codes and their formats are the series' texts
    }
    if (sort && sv::IsNumberText(cell)) {
        cell = SortNumber(sv::TextToReal(cell));
    }
    if (HtmlMode(mode) && sv::IsBlank(cell)) {
        cell = sv::NbspIfBlank(cell);
    }
    // The limit comes last and counts tags and escapes as well as visible characters.
    if (cell.size() > 100) {
        cell.resize(100);
    }
}

} // namespace

std::string RaceLabel()
{
    const RacRecord& r = RACQ.rec;
    // A race with a name of its own shows that and nothing else; the numbering below is only for
    // unnamed races.
    if (!sv::IsBlank(r.NAME)) {
        return sv::Clip(r.NAME);
    }
    std::string label = "R" + std::to_string(r.RANK);
    if (sv::IsYes(SCRQ.rec.FINALS)) {
        const long first = static_cast<long>(sv::TextToReal(SCRQ.rec.FINALSFIRST));
        // With finals starting at race 5, race 3 is "Q3", race 5 is "F1" and race 7 is "F3".
        if (r.RANK < first) {
            label = "Q" + std::to_string(r.RANK);
        } else {
            label = "F" + std::to_string(r.RANK - first + 1);
        }
    }
    // Tested last, so the medal race shows "M" even where it already has an "F" or "Q" label.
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
    // Clipped again because the cut at 100 characters can leave a blank at the end.
    names = sv::Clip(Cut(names, 100));
    const std::string cls = sv::Clip(c.CLASS);
    const std::string sail = sv::Clip(c.SAILNO);
    const std::string boat = sv::Clip(c.BOAT);
    auto filled = [](const std::string& t) { return !sv::IsBlank(t); };
    std::string label;
    const bool n = filled(names);
    // The first combination that is filled wins, so the order of the tests matters: fuller labels
    // come before shorter ones. Names with a sail number and boat but no class give sail number
    // and names, without the boat. A lone class, club or rating is used only when nothing earlier
    // fits.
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
    // Each filled text goes in front of the label so far, so the last one ends up leftmost: nation
    // "GBR", flight "A" and fleet "Gold" give "Gold - A - GBR - " and then the label.
    for (const auto* prefix : {&c.NAT, &c.FLIGHT, &c.FLEET}) {
        if (!sv::IsBlank(*prefix)) {
            label = sv::Clip(*prefix) + " - " + label;
        }
    }
    label = sv::Clip(label);
    return label.empty() ? std::string("Ambiguous") : label;
}

} // namespace km::series
