// Building the sequences the seeding tools deal out.
#include "keelmark/editing/seeding.h"

#include <algorithm>
#include <cmath>

#include "keelmark/services/text.h"

namespace km::editing {
namespace {

namespace sv = km::services;

void AppendRepeated(std::vector<std::string>& sequence, const std::string& value, std::size_t times)
{
    sequence.insert(sequence.end(), times, value);
}

// One pass of the methods that walk the list.
void AppendWalk(std::vector<std::string>& sequence, const std::vector<std::string>& values, bool down,
                std::size_t repeat)
{
    // The value at the turn comes twice in a row, since each direction starts at its own end: V1
    // V2 V3 down and up gives V1 V2 V3 V3 V2 V1.
    if (down) {
        for (const std::string& value : values) {
            AppendRepeated(sequence, value, repeat);
        }
    } else {
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            AppendRepeated(sequence, *it, repeat);
        }
    }
}

// Appends one pass and must lengthen the sequence, or the loop in DealSequence would never end.
// EqualGroups appends nothing here, so it has to be dealt with before that loop.
void AppendPass(std::vector<std::string>& sequence, const std::vector<std::string>& values, DealMethod method,
                std::size_t repeat, std::mt19937& random)
{
    switch (method) {
    case DealMethod::DownAndUp:
        AppendWalk(sequence, values, true, repeat);
        AppendWalk(sequence, values, false, repeat);
        break;
    case DealMethod::UpAndDown:
        AppendWalk(sequence, values, false, repeat);
        AppendWalk(sequence, values, true, repeat);
        break;
    case DealMethod::Down:
        AppendWalk(sequence, values, true, repeat);
        break;
    case DealMethod::Up:
        AppendWalk(sequence, values, false, repeat);
        break;
    case DealMethod::Random: {
        // Both bounds are inclusive. An empty list would make size() - 1 wrap round to a huge
        // index; DealSequence returns before it gets here with one.
        std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
        // Each turn is a fresh draw, so a repeat of 3 gives three independent values, not one
        // value three times.
        for (std::size_t i = 0; i < repeat; ++i) {
            sequence.push_back(values[pick(random)]);
        }
        break;
    }
    case DealMethod::EqualGroups:
        break;
    }
}

} // namespace

std::vector<std::string> DealSequence(const std::vector<std::string>& values, const Deal& deal, std::mt19937& random,
                                      std::vector<std::string> head)
{
    std::vector<std::string> sequence = std::move(head);
    // Checked before the cast, so that the switch in AppendPass meets known methods.
    if (values.empty() || deal.method < kFirstDealMethod || deal.method > kLastDealMethod) {
        return sequence;
    }
    const auto method = static_cast<DealMethod>(deal.method);
    if (method == DealMethod::EqualGroups) {
        // Halves round away from zero: 10 members over 4 values is 2.5, so 3 each and 12 entries
        // in all; 9 over 4 gives 2 each.
        const auto group = static_cast<std::size_t>(
            std::lround(static_cast<double>(deal.groupMembers) / static_cast<double>(values.size())));
        for (const std::string& value : values) {
            AppendRepeated(sequence, value, group);
        }
        // The head counts towards the length. With no head, 9 needed and 4 groups of 2, the last
        // value is added once more.
        if (sequence.size() < deal.needed) {
            AppendRepeated(sequence, values.back(), deal.needed - sequence.size());
        }
        return sequence;
    }
    // At least 1, so that every pass adds something and the loop ends.
    const auto repeat = static_cast<std::size_t>(std::max(deal.repeat, 1));
    // Passes are not cut short: two values dealt down and up with 5 needed give 8 entries.
    while (sequence.size() < deal.needed) {
        AppendPass(sequence, values, method, repeat, random);
    }
    return sequence;
}

std::vector<std::string> NonBlankLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Start may equal the size, which yields one last empty line; end + 1 then goes past the size
    // and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!sv::IsBlank(line)) {
            lines.push_back(sv::Clip(line));
        }
        start = end + 1;
    }
    return lines;
}

std::string ListToSetting(std::string_view text)
{
    std::string setting;
    for (const char c : text) {
        if (c == '\n') {
            setting += '|';
        } else if (c != '\r') {
            // CR is dropped, so CR LF and LF lists give the same setting.
            setting += c;
        }
    }
    return setting;
}

std::string SettingToList(std::string_view setting)
{
    std::string text;
    for (const char c : setting) {
        if (c == '|') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

int RandomWhole(std::mt19937& random, int lo, int hi)
{
    // The distribution requires its lower bound first, so 9 and 3 draw from 3 to 9.
    std::uniform_int_distribution<int> pick(std::min(lo, hi), std::max(lo, hi));
    return pick(random);
}

std::mt19937& SeedingRandom()
{
    // Seeded once, at the first call; later draws all advance this one generator.
    static std::mt19937 random{std::random_device{}()};
    return random;
}

} // namespace km::editing
