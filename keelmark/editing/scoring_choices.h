#pragma once

// The choices the scoring-system editors offer as radio buttons: the value each radio stores and
// its caption, in radio order.

#include <span>
#include <string_view>

namespace km::editing {

struct Choice {
    std::string_view value;
    std::string_view caption;
};

std::span<const Choice> PointsSystemChoices();
std::span<const Choice> RaceTieChoices();
std::span<const Choice> PointsAccumulationChoices();
std::span<const Choice> RatingModeChoices();
// "NHC" stands for the three NHC modes, which NhcModeChoices offers.
std::span<const Choice> RatingSystemChoices();
std::span<const Choice> NhcModeChoices();
std::span<const Choice> CodeMethodChoices();

// The radio number (1-based) of a value, compared without regard to case and surrounding blanks; 0
// when no radio stores it.
int ChoiceNumber(std::span<const Choice> choices, std::string_view value);
// The value of radio `number`; empty for a number out of range.
std::string_view ChoiceValue(std::span<const Choice> choices, int number);

} // namespace km::editing
