#pragma once

// Finding the boat a race officer types as it finishes: the typed text (a sail number, or another
// competitor field such as a bow number) is matched against every competitor while it is typed.
// The competitors are read once, when the sail-number page opens (SailNoIndex); each keystroke then
// only walks that index, so that a fleet of thousands answers at typing speed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km::editing {

// How typed text meets a competitor's value.
struct SailNoMatching {
    bool matchTail = false;   // only the last `tails` characters of the value count
    int tails = 0;            // with matchTail, 0 matches nothing
    bool ignoreAlpha = false; // the value's number stands for it (GBR 0123 is matched as 123)
};

// Which competitors take part.
struct SailNoFilter {
    bool includeExcluded = true;
    bool hideWithResults = false; // leave out competitors with a result in the race (a DNC is none)
};

// ---- The typed text

// The typed text without a trailing "+" (which asks to record the boat at once); a lone "+" is
// kept as typed.
struct TypedSailNo {
    std::string text;
    bool autoAdvance = false;
};
TypedSailNo ReadTypedSailNo(std::string_view typed);

// ---- Values and how they compare

// The value a competitor is matched and listed by: with ignoreAlpha its number when that is not 0
// ("GBR 0123" gives "123"), else the value itself.
std::string MatchingValue(std::string_view value, bool ignoreAlpha);
// Trimmed and in lower case: the form both sides are compared in.
std::string MatchForm(std::string_view text);
// Whether a value (in match form) is matched by the typed text (in match form): the value begins
// with it, or with matchTail its last N characters do.
bool SailNoMatches(std::string_view valueForm, std::string_view typedForm, const SailNoMatching& how);
// What decides that the typed text names the first of several candidates exactly: the text in
// lower case, as a number when ignoring alphabetic characters, its last N characters when matching
// the last N.
std::string ExactForm(std::string_view text, const SailNoMatching& how);

// ---- The index of one race's competitors

// One way a competitor can be typed: its field value, or (for sail numbers) its alternative sail
// number.
struct SailNoRow {
    std::uint32_t entry = 0;  // into SailNoIndex::entries
    bool alternative = false; // the alternative sail number
    std::string value;        // as listed
    std::string form;         // MatchForm(value)
};

// One competitor as the wizard sees it in the chosen race.
struct SailNoEntry {
    std::int32_t handle = 0;
    bool alias = false;
    bool excluded = false;
    bool hasResult = false;      // a result other than none or DNC in the race
    std::string rawValue;        // the field value as stored (what "*" lists)
    std::string label;           // the competitor's one-line label, with its flight in the race
    std::string resolveHaystack; // the fields the resolve text searches, lower case, \x01 between
};

struct SailNoIndex {
    SailNoMatching how;
    std::vector<SailNoEntry> entries; // table order
    // The field values (and alternative sail numbers), in byte order of value; equal values in
    // table order, a competitor's own value before its alternative.
    std::vector<SailNoRow> rows;
};

// Adds a competitor; `alternative` is blank unless the field is the sail number.
void AddSailNoEntry(SailNoIndex& index, SailNoEntry entry, std::string_view alternative);
// Puts the rows in byte order of value, once all competitors are added.
void SortSailNoRows(SailNoIndex& index);
// Lower-case fields joined so that a search of the whole finds a text within any one of them.
std::string ResolveHaystack(const std::vector<std::string_view>& fields);

// ---- One keystroke

// A candidate of the list: the value it matched by, the competitor's label and handle.
struct SailNoCandidate {
    std::string SAILNO;
    std::string STR;
    std::int32_t HANDLE = 0;
};

struct SailNoMatch {
    std::vector<const SailNoRow*> rows; // in list order; "*" lists raw values (see candidate())
    bool star = false;                  // the typed text was "*"
    bool resolveShown = false;          // several candidates and none named by the typed text: ask to resolve
    std::size_t size() const { return rows.size(); }
};

// The candidates of the typed text (without its "+") and the resolve text.
SailNoMatch MatchSailNumbers(const SailNoIndex& index, std::string_view typed, std::string_view resolve,
                             const SailNoFilter& filter);
// Candidate i (0-based) of a match as the list shows it.
SailNoCandidate CandidateOf(const SailNoIndex& index, const SailNoMatch& match, std::size_t i);

// Who is chosen once the candidates are known.
enum class SailNoOutcome {
    None,      // no candidate
    Unique,    // exactly one
    Clicked,   // several, and the user picked a row
    Exact,     // several, the first typed exactly and the second different
    Ambiguous, // several otherwise
};
struct SailNoChoice {
    SailNoOutcome outcome = SailNoOutcome::None;
    std::size_t candidate = 0; // 0-based, when one is chosen
};
// clickedRow: the row of the list the user picked (1-based), 0 for none.
SailNoChoice ChooseSailNoCandidate(const SailNoIndex& index, const SailNoMatch& match, std::string_view typed,
                                   int clickedRow);

} // namespace km::editing
