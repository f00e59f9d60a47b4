#include "fedlink/person_matching.h"

#include <array>
#include <utility>

#include "fedlink/text_util.h"

namespace fedlink {
namespace {

// Windows-1252: the accented letters and the plain letters they fold to, position by position.
constexpr std::string_view kAccented = "\xE0\xE1\xE2\xE3\xE5\xE4\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4"
                                       "\xF5\xF6\xF9\xFA\xFB\xFC\xFF\xFD\xC0\xC1\xC2\xC3\xC5\xC4\xC7\xC8\xC9\xCA\xCB"
                                       "\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5\xD6\xD9\xDA\xDB\xDC\xDD";
constexpr std::string_view kPlain = "aaaaaaceeeeiiiinooooouuuuyyAAAAAACEEEEIIIINOOOOOUUUUY";
static_assert(kAccented.size() == kPlain.size());

// Full names and the nicknames that stand for them; a nickname matches only its own full name.
struct Nicknames {
    std::string_view full;
    std::array<std::string_view, 2> shortForms;
};
constexpr Nicknames kNicknames[] = {
    {"CLAYTON", {"CLAY", ""}},      {"MATTHEW", {"MATT", "MAT"}}, {"BENJAMIN", {"BEN", "BENNY"}},
    {"DANIEL", {"DAN", "DANNY"}},   {"RUSSELL", {"RUSS", ""}},    {"ELIZABETH", {"LIZ", "LIZZY"}},
    {"SOLOMON", {"SOL", ""}},       {"JACOB", {"JAKE", ""}},      {"ALEXANDER", {"ALEX", ""}},
    {"CHRISTOPHER", {"CHRIS", ""}}, {"ANDREW", {"ANDY", ""}},     {"THOMAS", {"TOM", ""}},
    {"STEPHEN", {"STEVE", ""}},     {"ROBERT", {"ROB", "BOB"}},   {"ALLAN", {"ALAN", "AL"}},
    {"NICHOLAS", {"NICK", ""}},
};

// A hyphen counts as a blank; apostrophes, backslashes and backticks do not count at all.
std::string WithoutMarks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '-') {
            out += ' ';
        } else if (c != '\'' && c != '\\' && c != '`') {
            out += c;
        }
    }
    return out;
}

bool IsNickname(const std::string& full, const std::string& other)
{
    for (const Nicknames& row : kNicknames) {
        if (full != row.full) {
            continue;
        }
        for (const std::string_view nickname : row.shortForms) {
            if (!nickname.empty() && other == nickname) {
                return true;
            }
        }
    }
    return false;
}

// The verdict of the rule for a person: green unless a name or a given gender disagrees, or the
// federation gave no family name.
int RuleVerdict(const cComp& people, int element)
{
    const CompRecord& p = people.at(element);
    if (p.LASTNAME.empty()) {
        return kAutoRed;
    }
    if (COMPAREN(people.KMFNAME(element), p.FIRSTNAM) == 0 || COMPAREN(people.KMLNAME(element), p.LASTNAME) == 0) {
        return kAutoRed;
    }
    // The federation may not give a gender; only a given one that differs counts against.
    if (!p.GENDERI.empty() && p.GENDERI != p.GENDERS) {
        return kAutoRed;
    }
    return kAutoGreen;
}

int PaintOf(int colourState)
{
    switch (colourState) {
    case kUserAmber:
        return kAmberPaint;
    case kUserGreen:
    case kAutoGreen:
        return kGreenPaint;
    default:
        return kRedPaint;
    }
}

} // namespace

std::string REPLACEA(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (const auto at = kAccented.find(c); at != std::string_view::npos) {
            c = kPlain[at];
        }
    }
    return out;
}

int COMPAREN(std::string_view a, std::string_view b)
{
    std::string x = Trimmed(UpperCase(a));
    std::string y = Trimmed(UpperCase(b));
    if (x == y) {
        return 1;
    }
    x = WithoutMarks(x);
    y = WithoutMarks(y);
    if (x == y) {
        return 1;
    }
    // Folding turns a small accented letter that has no capital (ÿ) into a small plain one, so the
    // folded texts are put in upper case once more.
    x = UpperCase(REPLACEA(x));
    y = UpperCase(REPLACEA(y));
    if (x == y) {
        return 1;
    }
    return IsNickname(x, y) || IsNickname(y, x) ? 1 : 0;
}

int COLOURIS(FedlinkState& state, SailorGrid& grid, int& row, int& element)
{
    cComp& people = state.people;
    if (element == 0) {
        element = people.FINDROW(row);
    }
    if (element <= 0 || element > people.COUNT()) {
        return 0;
    }
    CompRecord& p = people.at(element);
    if (row == 0) {
        row = p.ROW;
    }
    const int stored = p.COLOUR;
    int result = stored;
    if (stored != kUserRed && stored != kUserAmber && stored != kUserGreen) {
        result = RuleVerdict(people, element);
        // A row the federation knows nothing of is pointed out again each time it is coloured.
        if (p.LASTNAME.empty()) {
            state.changed = true;
        }
    }
    grid.paintIdCell(row, PaintOf(result));
    if (result != stored) {
        state.changed = true;
    }
    p.COLOUR = result;
    return result;
}

} // namespace fedlink
