#include "platform/files/unicode_composition.h"

#include <algorithm>

namespace platform::files::unicode {
namespace {

std::uint8_t CombiningClass(char32_t cp)
{
    return IsCombiningMark(cp) ? MarkClasses()[cp - kFirstMark] : 0;
}

const Composition* FindComposition(char32_t first, char32_t mark)
{
    const auto table = Compositions();
    const auto it = std::lower_bound(table.begin(), table.end(), std::pair{first, mark},
                                     [](const Composition& c, const std::pair<char32_t, char32_t>& key) {
                                         return std::pair{c.first, c.mark} < key;
                                     });
    return it != table.end() && it->first == first && it->mark == mark ? &*it : nullptr;
}

// The pair a composed character came from, for taking it apart again.
const Composition* FindDecomposition(char32_t composite)
{
    static const std::vector<Composition> byComposite = [] {
        std::vector<Composition> sorted(Compositions().begin(), Compositions().end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const Composition& a, const Composition& b) { return a.composite < b.composite; });
        return sorted;
    }();
    const auto it = std::lower_bound(byComposite.begin(), byComposite.end(), composite,
                                     [](const Composition& c, char32_t key) { return c.composite < key; });
    return it != byComposite.end() && it->composite == composite ? &*it : nullptr;
}

char32_t SingletonTarget(char32_t cp)
{
    const auto table = Singletons();
    const auto it =
        std::lower_bound(table.begin(), table.end(), cp, [](const Singleton& s, char32_t key) { return s.from < key; });
    return it != table.end() && it->from == cp ? it->to : cp;
}

// Appends the fully decomposed form of one character: composed letters taken apart into the
// letter and its accents, and the four accents that stand for others (the tone marks U+0340,
// U+0341, the Greek koronis U+0343, the dialytika tonos U+0344).
void AppendDecomposed(std::vector<char32_t>& out, char32_t cp)
{
    switch (cp) {
    case 0x0340:
        out.push_back(0x0300);
        return;
    case 0x0341:
        out.push_back(0x0301);
        return;
    case 0x0343:
        out.push_back(0x0313);
        return;
    case 0x0344:
        out.push_back(0x0308);
        out.push_back(0x0301);
        return;
    default:
        break;
    }
    cp = SingletonTarget(cp);
    if (const Composition* pair = FindDecomposition(cp)) {
        AppendDecomposed(out, pair->first);
        out.push_back(pair->mark);
        return;
    }
    out.push_back(cp);
}

// Sorts each run of accents by combining class, keeping the written order within a class.
void PutMarksInCanonicalOrder(std::vector<char32_t>& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (CombiningClass(text[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && CombiningClass(text[end]) != 0) {
            ++end;
        }
        std::stable_sort(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(end),
                         [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
        i = end;
    }
}

} // namespace

std::vector<char32_t> CanonicalComposition(const std::vector<char32_t>& text, char32_t unassigned)
{
    std::vector<char32_t> decomposed;
    decomposed.reserve(text.size() + text.size() / 2);
    for (const char32_t cp : text) {
        if (cp == unassigned) {
            decomposed.push_back(cp);
        } else {
            AppendDecomposed(decomposed, cp);
        }
    }
    PutMarksInCanonicalOrder(decomposed);

    // Each accent joins the last letter unless an accent of the same or a higher class stands
    // between them (it was not taken, so it blocks the ones behind it).
    std::vector<char32_t> out;
    out.reserve(decomposed.size());
    std::size_t letter = SIZE_MAX;
    int lastClass = 0;
    for (const char32_t cp : decomposed) {
        const int cls = CombiningClass(cp);
        if (letter != SIZE_MAX && cls != 0 && lastClass < cls) {
            if (const Composition* pair = FindComposition(out[letter], cp)) {
                out[letter] = pair->composite;
                continue;
            }
        }
        if (cls == 0) {
            letter = cp == unassigned ? SIZE_MAX : out.size();
            lastClass = 0;
        } else {
            lastClass = cls;
        }
        out.push_back(cp);
    }
    return out;
}

} // namespace platform::files::unicode
