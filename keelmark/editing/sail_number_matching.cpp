/*
 * Finds which competitors a typed text can mean and decides whether one of them is chosen. An
 * index is filled through AddSailNoEntry, with its matching options already set, and then sorted
 * once. Each search walks the sorted rows and returns pointers to those that match, which the
 * candidate and choice functions then read. Typed text and stored values are brought to the same
 * form before they are compared.
 */
#include "keelmark/editing/sail_number_matching.h"

#include <algorithm>

#include "keelmark/services/text.h"

namespace km::editing {

namespace sv = km::services;

namespace {

// Between the fields of a resolve haystack: no typed text holds it, so no match spans two fields.
constexpr char kFieldBreak = '\x01';

// Aliases are left out whatever the filter says; excluded boats and boats with a result depend on
// its two options.
bool TakesPart(const SailNoEntry& e, const SailNoFilter& filter)
{
    return !e.alias && (filter.includeExcluded || !e.excluded) && !(filter.hideWithResults && e.hasResult);
}

// Needs i below match.size().
std::string_view ListedValue(const SailNoIndex& index, const SailNoMatch& match, std::size_t i)
{
    const SailNoRow& row = *match.rows[i];
    return match.star ? std::string_view(index.entries[row.entry].rawValue) : std::string_view(row.value);
}

// "*" lists every competitor that takes part, by its stored value.
void MatchEveryone(const SailNoIndex& index, const SailNoFilter& filter, SailNoMatch& match)
{
    match.star = true;
    for (const SailNoRow& row : index.rows) {
        if (!row.alternative && TakesPart(index.entries[row.entry], filter)) {
            match.rows.push_back(&row);
        }
    }
    // The rows arrive sorted by matching value, which can differ from the raw one: with
    // ignoreAlpha "GBR 0123" is sorted as "123". Equal raw values keep the order of the rows.
    std::stable_sort(match.rows.begin(), match.rows.end(), [&index](const SailNoRow* a, const SailNoRow* b) {
        return index.entries[a->entry].rawValue < index.entries[b->entry].rawValue;
    });
}

// Of several candidates, the typed text names the first in full and the second is another boat:
// 12 typed with boats 12, 120 and 1234 names boat 12; 123 typed with two boats ending in 123, or
// 5512 typed with two boats 5512, names neither.
bool NamesTheFirstExactly(const SailNoIndex& index, const SailNoMatch& match, std::string_view typed)
{
    // Reads candidates 0 and 1, so there must be at least two; both callers deal with fewer
    // beforehand.
    const std::string first = ExactForm(ListedValue(index, match, 0), index.how);
    const std::string second = ExactForm(ListedValue(index, match, 1), index.how);
    return ExactForm(typed, index.how) == first && second != first;
}

} // namespace

TypedSailNo ReadTypedSailNo(std::string_view typed)
{
    TypedSailNo t{sv::Clip(typed), false};
    // "123+" gives "123" with autoAdvance set; the size test is what keeps a lone "+" as text.
    if (t.text.size() >= 2 && t.text.back() == '+') {
        t.text.pop_back();
        t.autoAdvance = true;
    }
    return t;
}

std::string MatchingValue(std::string_view value, bool ignoreAlpha)
{
    if (ignoreAlpha) {
        // A value that reads as 0 falls through and is matched by its full text.
        if (const double number = sv::TextToReal(value); number != 0) {
            return sv::NumberText(number);
        }
    }
    return std::string(value);
}

std::string MatchForm(std::string_view text)
{
    return sv::Lower(sv::Trimmed(text));
}

bool SailNoMatches(std::string_view valueForm, std::string_view typedForm, const SailNoMatching& how)
{
    if (how.matchTail) {
        if (how.tails <= 0) {
            return false;
        }
        // With tails 3, the value "gbr1234" is cut to "234": typed "23" matches, but "1234" does
        // not, as the typed text is not cut. The minimum keeps a value shorter than the tail
        // whole.
        const std::size_t n = std::min(valueForm.size(), static_cast<std::size_t>(how.tails));
        valueForm = valueForm.substr(valueForm.size() - n);
    }
    // An empty typed text matches every value that gets this far.
    return valueForm.starts_with(typedForm);
}

std::string ExactForm(std::string_view text, const SailNoMatching& how)
{
    std::string form = MatchForm(MatchingValue(text, how.ignoreAlpha));
    if (how.matchTail) {
        // A negative count is raised to 0 before the cast, which would otherwise make it huge.
        // Here the typed text is cut as well: with 3 characters, both 5123 and 123 become "123".
        const std::size_t n = std::min(form.size(), static_cast<std::size_t>(std::max(how.tails, 0)));
        form.erase(0, form.size() - n);
    }
    return form;
}

void AddSailNoEntry(SailNoIndex& index, SailNoEntry entry, std::string_view alternative)
{
    // The entry's position is taken before it is added, so its one or two rows point to where it
    // will stand.
    const auto at = static_cast<std::uint32_t>(index.entries.size());
    std::string value = MatchingValue(entry.rawValue, index.how.ignoreAlpha);
    std::string form = MatchForm(value);
    index.rows.push_back(SailNoRow{at, false, std::move(value), std::move(form)});
    // The alternative sail number is matched as it stands, never by its number.
    if (!sv::IsBlank(alternative)) {
        index.rows.push_back(SailNoRow{at, true, sv::Clip(alternative), MatchForm(alternative)});
    }
    index.entries.push_back(std::move(entry));
}

// Only the rows move, so their entry numbers stay valid. Sort before matching, since a match keeps
// pointers into the rows.
void SortSailNoRows(SailNoIndex& index)
{
    std::stable_sort(index.rows.begin(), index.rows.end(),
                     [](const SailNoRow& a, const SailNoRow& b) { return a.value < b.value; });
}

std::string ResolveHaystack(const std::vector<std::string_view>& fields)
{
    std::string haystack;
    for (std::string_view f : fields) {
        // The fields "Laser", "" and "Ann" give "laser", two breaks, "ann" and a last break.
        haystack += sv::Lower(sv::Clip(f));
        haystack += kFieldBreak;
    }
    return haystack;
}

// The result points into index.rows, so the index must outlive it and must not be added to or
// sorted meanwhile.
SailNoMatch MatchSailNumbers(const SailNoIndex& index, std::string_view typed, std::string_view resolve,
                             const SailNoFilter& filter)
{
    SailNoMatch match;
    const std::string typedForm = MatchForm(typed);
    if (typedForm == "*") {
        MatchEveryone(index, filter, match);
    } else {
        for (const SailNoRow& row : index.rows) {
            // A competitor's own and alternative numbers are separate rows, and each one that
            // matches is listed.
            if (SailNoMatches(row.form, typedForm, index.how) && TakesPart(index.entries[row.entry], filter)) {
                match.rows.push_back(&row);
            }
        }
    }
    // An exactly named first boat returns here, before the resolve text is applied, with the other
    // candidates still listed.
    if (match.size() <= 1 || NamesTheFirstExactly(index, match, typed)) {
        return match;
    }
    // Several boats and none named by what was typed: the resolve text (a name, a club, a class...)
    // narrows them down.
    match.resolveShown = true;
    // A blank resolve text keeps all candidates. resolveShown stays true even when the text leaves
    // a single row.
    const std::string part = sv::Lower(sv::Clip(resolve));
    if (!sv::IsBlank(part)) {
        std::erase_if(match.rows, [&](const SailNoRow* row) {
            return index.entries[row->entry].resolveHaystack.find(part) == std::string::npos;
        });
    }
    return match;
}

SailNoCandidate CandidateOf(const SailNoIndex& index, const SailNoMatch& match, std::size_t i)
{
    const SailNoEntry& e = index.entries[match.rows[i]->entry];
    return SailNoCandidate{std::string(ListedValue(index, match, i)), e.label, e.handle};
}

// A picked row goes before an exact name. With 12 typed and boats 12, 120 and 1234 listed,
// clicking row 2 gives Clicked with candidate 1, while no click gives Exact with candidate 0.
SailNoChoice ChooseSailNoCandidate(const SailNoIndex& index, const SailNoMatch& match, std::string_view typed,
                                   int clickedRow)
{
    if (match.size() == 0) {
        return {SailNoOutcome::None, 0};
    }
    if (match.size() == 1) {
        return {SailNoOutcome::Unique, 0};
    }
    // A row beyond the list, such as row 5 of 3, counts as no click.
    if (clickedRow >= 1 && static_cast<std::size_t>(clickedRow) <= match.size()) {
        return {SailNoOutcome::Clicked, static_cast<std::size_t>(clickedRow - 1)};
    }
    // With Ambiguous the 0 is only a filler and names no chosen boat.
    return {NamesTheFirstExactly(index, match, typed) ? SailNoOutcome::Exact : SailNoOutcome::Ambiguous, 0};
}

} // namespace km::editing
