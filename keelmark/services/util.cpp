/*
 * Turns a race list such as "1,3-5" or "*" into rows of rank and handle. ReadRaceList splits the
 * text at commas, RaceListReader turns each item into numbers, and the rule in the options chooses
 * between reading all items before any lookup and looking races up item by item. The first problem
 * is reported and makes the result false, but rows may have been picked all the same.
 * ParseRaceList runs this against the open series and copies the rows into a UQ list.
 */
#include "keelmark/services/util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "keelmark/services/messages.h"
#include "keelmark/services/slot.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::services {

Slot<std::vector<RaceRank>()> OpenSeriesRaceList("race list of the open series");

namespace {

// A whole number from a range bound; a bound that is no number counts as 0.
long WholeNumber(const std::string& text)
{
    // strtol stops at the first character that is no digit, so "4b" counts as 4.
    const long value = std::strtol(Trimmed(text).c_str(), nullptr, 10);
    return std::clamp<long>(value, INT_MIN, INT_MAX);
}

// Digits only, with blanks around them allowed: " 12 " passes, while an empty item, "-3" and "1.5"
// do not.
bool IsRaceNumber(const std::string& text)
{
    const std::string t = Trimmed(text);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Pads with zeros so that non-negative numbers sort as texts in numeric order: 7 becomes
// "0000000007".
std::string TenDigits(long long n)
{
    std::string digits = std::to_string(n);
    if (digits.size() < 10) {
        digits.insert(0, 10 - digits.size(), '0');
    }
    return digits;
}

// Reads the items of one race list into the numbers they name, under one rule.
class RaceListReader {
public:
    // Both arguments are kept by reference and must outlive the reader. With no races, the highest
    // rank stays 0.
    RaceListReader(const std::vector<RaceRank>& races, const RaceListOptions& options)
        : races_(races), options_(options)
    {
        for (const RaceRank& race : races) {
            highest_ = std::max<long long>(highest_, race.RANK);
        }
    }

    // Appends the numbers that the item names; false when it is no number.
    bool readItem(const std::string& item, std::vector<long long>& numbers) const
    {
        if (options_.rule == RaceListRule::Windows) {
            return readWindowsItem(item, numbers);
        }
        return readScoringItem(item, numbers);
    }

    // The race of that rank, or nullptr.
    const RaceRank* find(long long rank) const
    {
        // When several races share a rank, the first in the list is taken.
        const auto race =
            std::find_if(races_.begin(), races_.end(), [rank](const RaceRank& r) { return r.RANK == rank; });
        return race != races_.end() ? &*race : nullptr;
    }

    void report(const std::string& text) const
    {
        if (options_.report) {
            options_.report(text);
        } else {
            MyMessage(text);
        }
    }

private:
    // One dash makes a range, and its bounds may come in either order: "4-2" gives 2, 3, 4. With
    // more dashes, as in "1-2-3", the item is no number. An empty item is refused too.
    bool readWindowsItem(const std::string& item, std::vector<long long>& numbers) const
    {
        if (FieldCount("-", item) == 2) {
            const long a = WholeNumber(FieldAt("-", item, 1));
            const long b = WholeNumber(FieldAt("-", item, 2));
            addRange(std::min(a, b), std::max(a, b), numbers);
            return true;
        }
        if (!IsRaceNumber(item)) {
            return false;
        }
        numbers.push_back(std::strtoll(Trimmed(item).c_str(), nullptr, 10));
        return true;
    }

    // Empty items are skipped, and a single number is read as a range from itself to itself. The
    // bounds are not swapped, so "5-3" names no race.
    bool readScoringItem(const std::string& item, std::vector<long long>& numbers) const
    {
        if (item.empty()) {
            return true;
        }
        const std::string from = FieldAt("-", item, 1);
        const std::string to = item.find('-') == std::string::npos ? from : FieldAt("-", item, 2);
        if (!IsNumberText(from) || !IsNumberText(to)) {
            return false;
        }
        addRange(options_.wholeNumber(from), options_.wholeNumber(to), numbers);
        return true;
    }

    // The range reaches no further than one past the highest race: that number is the first one
    // that does not exist either way, and so the first one a check of the range can stop at.
    void addRange(long long low, long long high, std::vector<long long>& numbers) const
    {
        // With 12 as the highest race, "3-500" stops at 13 and "20-30" gives just 20. This keeps a
        // huge upper bound from filling memory.
        high = std::min(high, std::max(low, highest_ + 1));
        for (long long n = low; n <= high; ++n) {
            numbers.push_back(n);
        }
    }

    const std::vector<RaceRank>& races_;
    const RaceListOptions& options_;
    long long highest_ = 0;
};

std::string NotANumberText()
{
    return Translate("Error parsing races - non numeric race encountered.");
}

std::string MissingRaceText(long long rank)
{
    return Translate("Error parsing races - race") + " " + std::to_string(rank) + " " + Translate("does not exist");
}

// The Windows rule: every item is read before any race is looked up, lowest number first.
bool CheckAllRead(const RaceListReader& reader, const std::vector<std::string>& items, std::vector<RaceRank>& picked)
{
    std::vector<long long> numbers;
    for (const std::string& item : items) {
        if (!reader.readItem(item, numbers)) {
            reader.report(NotANumberText());
            return false;
        }
    }
    // Sorted so that the missing race reported is the lowest one, wherever it stood in the text.
    std::sort(numbers.begin(), numbers.end());
    bool allFound = true;
    for (const long long n : numbers) {
        // Number 0 is not looked up and does not count as missing; it gets a row with handle 0.
        const RaceRank* race = n == 0 ? nullptr : reader.find(n);
        if (n != 0 && race == nullptr && allFound) {
            reader.report(MissingRaceText(n));
            allFound = false;
        }
        // Missing races are added with handle 0 and repeats are kept. With races 1 to 5, "2,9,2"
        // picks 2, 2, 9 and returns false.
        picked.push_back(RaceRank{static_cast<std::int32_t>(n), race != nullptr ? race->HANDLE : 0});
    }
    return allFound;
}

// The Scoring rule: each item's races are looked up as soon as it is read.
bool CheckAsRead(const RaceListReader& reader, const std::vector<std::string>& items, std::vector<RaceRank>& picked)
{
    // Runs on every way out, so after a failure the caller still gets the races accepted before
    // it, sorted and without repeats: "4,2,4,x" leaves 2 and 4.
    auto done = [&picked](bool ok) {
        std::sort(picked.begin(), picked.end(), [](const RaceRank& a, const RaceRank& b) { return a.RANK < b.RANK; });
        picked.erase(std::unique(picked.begin(), picked.end(),
                                 [](const RaceRank& a, const RaceRank& b) { return a.RANK == b.RANK; }),
                     picked.end());
        return ok;
    };
    for (const std::string& item : items) {
        std::vector<long long> numbers;
        if (!reader.readItem(item, numbers)) {
            reader.report(NotANumberText());
            return done(false);
        }
        for (const long long n : numbers) {
            const RaceRank* race = reader.find(n);
            if (race == nullptr) {
                reader.report(MissingRaceText(n));
                return done(false);
            }
            picked.push_back(*race);
        }
    }
    return done(true);
}

} // namespace

bool ReadRaceList(std::string_view raceList, const std::vector<RaceRank>& races, const RaceListOptions& options,
                  std::vector<RaceRank>& picked)
{
    picked.clear();
    std::string text(raceList);
    if (options.rule == RaceListRule::Scoring) {
        // Makes "1 - 3" the same as "1-3", and turns a blank item into the empty one that
        // readScoringItem skips.
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    }
    // A blank list is valid and picks nothing.
    if (IsBlank(text)) {
        return true;
    }
    std::vector<std::string> items;
    if (Trimmed(text) == "*") {
        std::vector<std::int32_t> ranks;
        for (const RaceRank& race : races) {
            ranks.push_back(race.RANK);
        }
        std::sort(ranks.begin(), ranks.end());
        // Needed because CheckAllRead keeps repeats, so a rank held by two races would otherwise
        // be picked twice.
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        for (const std::int32_t rank : ranks) {
            items.push_back(std::to_string(rank));
        }
    } else {
        // A trailing comma counts as one more, empty field: "1,2," has three items, which the
        // Windows rule refuses and the Scoring rule accepts.
        const int count = FieldCount(",", text);
        for (int i = 1; i <= count; ++i) {
            items.push_back(FieldAt(",", text, i));
        }
    }
    const RaceListReader reader(races, options);
    return options.rule == RaceListRule::Windows ? CheckAllRead(reader, items, picked)
                                                 : CheckAsRead(reader, items, picked);
}

int ParseRaceList(const std::string& raceList, UQ& list)
{
    list.clear();
    const std::vector<RaceRank> races = OpenSeriesRaceList();
    std::vector<RaceRank> picked;
    const bool ok = ReadRaceList(raceList, races, RaceListOptions{}, picked);
    // Runs whether or not the reading succeeded, so the list can hold rows when the result is 0.
    for (const RaceRank& race : picked) {
        // Starts from an empty record so that each row has only its rank text and handle set.
        list.rec = UQRecord{};
        list.rec.STR = TenDigits(race.RANK);
        list.rec.INT = race.HANDLE;
        list.add();
    }
    return ok ? 1 : 0;
}

} // namespace km::services
