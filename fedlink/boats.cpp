/*
 * Keeps the boats in a table addressed by positions from 1 and their ranking as a separate list of
 * those positions. SORT turns fields into text keys that compare correctly as plain strings and
 * fills the list, which NEXT then hands out one by one. The rows themselves never move, so a
 * position stays valid across a SORT. After adding boats, call SORT before NEXT.
 */
#include "fedlink/boats.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "fedlink/text_util.h"

namespace fedlink {
namespace {

// The value of the number at the start of the text (leading blanks skipped), 0 when none.
double LeadingValue(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return 0;
    }
    double value = 0;
    const char* begin = text.data() + first;
    // from_chars does not accept a plus sign, so it is skipped by hand. When no number follows,
    // value keeps its 0.
    if (*begin == '+') {
        ++begin;
    }
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

std::string LastSeven(const std::string& digits)
{
    // Two digits become eight characters here, "00000012", of which the last seven remain:
    // "0000012".
    const std::string padded = "000000" + digits;
    return padded.substr(padded.size() - std::min<std::size_t>(7, padded.size()));
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& start)
{
    // Also protects the comparison below, which reads as many characters of text as start has.
    if (start.size() > text.size()) {
        return false;
    }
    return std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

} // namespace

std::string NumberSortKey(const std::string& raw)
{
    if (raw.empty()) {
        return {};
    }
    const double value = LeadingValue(raw);
    // Written as a negation so that a NaN also lands here and is treated as text.
    if (!(value > 0)) {
        return Trimmed(raw);
    }
    const auto point = raw.find('.');
    if (point != std::string::npos) {
        // "12.5" becomes "0000012" and "500"; decimals after the third are cut off.
        return LastSeven(raw.substr(0, point)) + (raw.substr(point + 1) + "000").substr(0, 3);
    }
    // The whole number's own digits, then whatever followed them.
    const auto whole = static_cast<long long>(value);
    // "12a" has the whole number 12, so its key is "0000012a".
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    const std::string number(digits, end);
    return LastSeven(number) + (raw.size() > number.size() ? raw.substr(number.size()) : std::string());
}

std::int32_t cBoat::ADDBOAT()
{
    rows_.emplace_back();
    // Zeros stand for no order: NEXT answers 0, its end value, until SORT fills in real positions.
    order_.assign(rows_.size(), 0);
    return COUNT();
}

std::string cBoat::sortKey(std::int32_t j, const std::string& field, const std::vector<std::string>& fleetOrder) const
{
    const BoatRecord& b = at(j);
    std::string raw;
    if (field == "rank") {
        raw = std::to_string(b.RANK);
    } else if (field == "fleet") {
        int position = -1;
        for (std::size_t k = 0; k < fleetOrder.size(); ++k) {
            // The list entry may go on after the boat's fleet name; the first entry that fits
            // wins.
            if (StartsWithIgnoringCase(fleetOrder[k], b.FLEET)) {
                position = static_cast<int>(k);
                break;
            }
        }
        // A fleet not in the list gives "-1", which as text sorts before "0", the key of the first
        // listed fleet, and "0000001", that of the second.
        raw = std::to_string(position);
    } else if (field == "total") {
        raw = b.TOTAL;
    } else if (field == "nett") {
        raw = b.NETT;
    }
    // Padding makes rank 3 ("0000003") come before rank 10 ("0000010"). An unknown field name
    // gives every boat the same empty key.
    return NumberSortKey(raw);
}

void cBoat::SORT(const std::string& key1, const std::string& key2, const std::vector<std::string>& fleetOrder)
{
    struct Keys {
        std::string first;
        std::string second;
        std::int32_t boat;
    };
    std::vector<Keys> keys;
    for (std::int32_t j = 1; j <= COUNT(); ++j) {
        keys.push_back({sortKey(j, key1, fleetOrder), key2.empty() ? std::string() : sortKey(j, key2, fleetOrder), j});
    }
    // Stable, so boats equal in both keys stay in the order they were added; without a second key,
    // that decides every tie in the first.
    std::stable_sort(keys.begin(), keys.end(), [](const Keys& a, const Keys& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    order_.clear();
    for (const Keys& k : keys) {
        order_.push_back(k.boat);
    }
    position_ = 0;
}

std::int32_t cBoat::FINDBOAT(std::int32_t person) const
{
    if (person <= 0) {
        return -1; // no person: a boat without a crew member must not answer for it
    }
    // Helms are searched through all boats before any crew: a person who crews boat 1 and helms
    // boat 3 gets 3.
    for (std::int32_t j = 1; j <= COUNT(); ++j) {
        if (at(j).HELM == person) {
            return j;
        }
    }
    for (std::int32_t j = 1; j <= COUNT(); ++j) {
        if (at(j).CREW == person) {
            return j;
        }
    }
    return -1;
}

std::int32_t cBoat::NEXT()
{
    // 0 cannot be mistaken for a boat, as positions start at 1. It is repeated on further calls
    // until SORT rewinds.
    if (position_ >= order_.size()) {
        return 0;
    }
    return order_[position_++];
}

void cBoat::clear()
{
    rows_.clear();
    // Goes together with the rows, or NEXT could hand out positions that no longer exist.
    order_.clear();
    position_ = 0;
}

} // namespace fedlink
