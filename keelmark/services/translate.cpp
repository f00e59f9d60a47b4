/*
 * Keeps the message translations sorted by insertion, so that a lookup can use binary search.
 * Translate clips and shortens its text to a key, asks the table for it, and falls back to the
 * passed text with a developer line on a miss.
 */
#include "keelmark/services/translate.h"

#include <algorithm>

#include "keelmark/services/trace.h"

namespace km::services {

LocaleMessageTable LOCALEMQ;

namespace {

constexpr std::size_t kKeyWidth = 99;
// The lookup's "entry not found" error, as the developer line names it.
constexpr int kEntryNotFound = 30;

std::string_view ClipView(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

bool Before(const LocaleMessage& a, const LocaleMessage& b)
{
    return a.ENG != b.ENG ? a.ENG < b.ENG : a.LOC < b.LOC;
}

} // namespace

void LocaleMessageTable::add()
{
    add(rec.ENG, rec.LOC);
}

void LocaleMessageTable::add(std::string_view eng, std::string_view loc)
{
    LocaleMessage row{std::string(ClipView(eng.substr(0, kEngWidth))), std::string(ClipView(loc.substr(0, kLocWidth)))};
    rows.insert(std::upper_bound(rows.begin(), rows.end(), row, Before), std::move(row));
}

const LocaleMessage* LocaleMessageTable::find(std::string_view key) const
{
    key = ClipView(key);
    // Compares ENG alone and lands on the first of several equal keys, so the row with the
    // smallest LOC wins.
    const auto it = std::lower_bound(rows.begin(), rows.end(), key,
                                     [](const LocaleMessage& row, std::string_view k) { return row.ENG < k; });
    return it != rows.end() && it->ENG == key ? &*it : nullptr;
}

std::string Translate(std::string_view text)
{
    // With no translations loaded, a miss is normal and writes no developer line.
    if (LOCALEMQ.rows.empty()) {
        return std::string(text);
    }
    std::string_view key = ClipView(text);
    if (key.size() > kKeyWidth) {
        // Clipped again because the cut can leave blanks at the new end, which no stored ENG has.
        key = ClipView(key.substr(0, kKeyWidth));
    }
    if (const LocaleMessage* found = LOCALEMQ.find(key)) {
        return found->LOC;
    }
    DebugLine("Translate " + std::to_string(kEntryNotFound) + " " + std::string(key));
    return std::string(text);
}

} // namespace km::services
