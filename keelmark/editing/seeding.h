#pragma once

// The values that the seeding tools hand out to competitors in display order: a numeric sequence,
// and a list of texts (field values or flight names) dealt out in one of six ways. Plain functions,
// so that the windows and the tests share them.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace km::editing {

// The ways of dealing a list (the windows' radios, in order).
enum class DealMethod {
    DownAndUp = 1, // V1 ... Vn, then Vn ... V1, and again
    UpAndDown,     // Vn ... V1, then V1 ... Vn, and again
    Down,          // V1 ... Vn, and again
    Up,            // Vn ... V1, and again
    Random,        // values drawn at random, with repetition
    EqualGroups,   // one group of equal size per value, in list order
};
inline constexpr int kFirstDealMethod = 1;
inline constexpr int kLastDealMethod = 6;

// What a deal needs besides the values.
struct Deal {
    int method = 1;               // a DealMethod; any other value deals nothing
    int repeat = 1;               // how many times a value is taken at its turn (below 1 counts as 1)
    std::size_t needed = 0;       // the sequence grows, whole passes at a time, until it is this long
    std::size_t groupMembers = 0; // Equal groups: the competitors to split into groups
};

// The sequence of a deal: `head` first (the fixed lines above a flight list's "----"), then whole
// passes of `values` until the sequence holds at least deal.needed entries. Equal groups adds each
// value round(groupMembers / n) times, then the last value until the sequence is long enough. An
// empty `values` (or an unknown method) adds nothing after the head, so that a deal always ends.
std::vector<std::string> DealSequence(const std::vector<std::string>& values, const Deal& deal, std::mt19937& random,
                                      std::vector<std::string> head = {});

// The non-blank lines of a list box's text (line ends CR LF or LF), clipped.
std::vector<std::string> NonBlankLines(std::string_view text);
// The list as the settings keep it: each line break becomes "|"; and back.
std::string ListToSetting(std::string_view text);
std::string SettingToList(std::string_view setting);

// A whole number from lo to hi inclusive (the bounds are taken in either order).
int RandomWhole(std::mt19937& random, int lo, int hi);

// The generator the seeding windows draw from; a test seeds it to get a known deal.
std::mt19937& SeedingRandom();

} // namespace km::editing
