/*
 * Holds the fixed option tables behind the scoring editors' radio buttons and converts between a
 * stored text and its radio number. Each table is reached through its own function as a span, and
 * ChoiceNumber and ChoiceValue work on whichever span they are given. On loading, an editor turns
 * the record's text into a number; on storing, it turns the number back into text. The tables are
 * constant and no call changes any state, so calls may come in any order.
 */
#include "keelmark/editing/scoring_choices.h"

#include <array>

#include "keelmark/services/text.h"

namespace km::editing {

namespace {

// An entry's place is its radio number, so the order here must match the order of the radios in
// the window: "Low point" is 1 and "High point formula" is 10. The value is the text that goes
// into the record, so changing one leaves records that hold the old text without a match.
constexpr std::array kPointsSystems{
    Choice{"Low point", "ISAF Appendix A standard low point"},
    Choice{"Low point 0.75", "ISAF Appendix A (as above but 1st = 0.75 points)"},
    Choice{"Bonus point", "ISAF Appendix A bonus point"},
    Choice{"Custom", "Custom low point defined by a list of points"},
    Choice{"Low point formula", "Custom low point defined by a formula"},
    Choice{"Rinderle B", "Rinderle B"},
    Choice{"Austrian", "Austrian"},
    Choice{"Chips", "CHIPS"},
    Choice{"Custom high point", "Custom high point defined by a list of points"},
    Choice{"High point formula", "Custom high point defined by a formula"},
};

// "None" is a real choice here, number 2, and differs from number 0, which means that no radio
// matched.
constexpr std::array kRaceTies{
    Choice{"Flat", "Shared points"},
    Choice{"None", "None"},
    Choice{"Averaged", "Average points (standard Appendix A)"},
};

constexpr std::array kPointsAccumulation{Choice{"Sum", "Sum"}, Choice{"Average", "Average"}};

constexpr std::array kRatingModes{Choice{"No", "Single values"}, Choice{"Yes", "Wind indexed"}};

constexpr std::array kRatingSystems{
    Choice{"None", "None"},
    Choice{"PY", "RYA Portsmouth"},
    Choice{"NHC", "RYA NHC"},
    Choice{"SCHRS", "ISAF SCHRS"},
    Choice{"Texel", "Texel"},
    Choice{"USPN", "USSA Portsmouth"},
    Choice{"VY", "VYC Yardstick"},
    Choice{"PHRF", "PHRF ToD"},
    Choice{"PHRFTOT", "PHRF ToT (use A and B fields)"},
    Choice{"IRM", "RORC IRM"},
    Choice{"IRC", "IRC"},
    Choice{"SBR", "RORC/RYA SBR"},
    Choice{"ECHO", "ECHO"},
    Choice{"FFV", "FFV"},
    Choice{"TCF", "TCF"},
    Choice{"SRS", "SRS"},
    Choice{"AMS", "AMS"},
    Choice{"ASPN", "ASPN"},
    Choice{"Custom", "Custom (See Custom rating system tab)"},
};

// The digit in a value is not its radio number: "NHC3" is radio 2 and "NHC4" is radio 3.
constexpr std::array kNhcModes{
    Choice{"NHC1", "Internal"},
    Choice{"NHC3", "External/Debug"},
    Choice{"NHC4", "Custom  External"},
};

// The code editor compares the value "Average (spec)", number 13, to decide whether its RACES
// field is enabled, so that text must change in both places.
constexpr std::array kCodeMethods{
    Choice{"Boats in series +", "Points for place of (the number of boats included in the series + N places)"},
    Choice{"Boats in race +",
           "Points for place of (the number of boats that came to start area in the race + N places)"},
    Choice{"Max boats in race +",
           "Points for place of (the max number of boats that came to the start area in any one race + N places)"},
    Choice{"Max boats in start",
           "Points for place of (the number of boats in the biggest start in the race + N places)"},
    Choice{"Max boats in start +",
           "Points for place of (the number of boats in the biggest start in any one race + N places)"},
    Choice{"Percentage penalty (max start)",
           "Points for place of (finishing place + N percent of biggest start in any one race)"},
    Choice{"Score like", "Use the same method as another code"},
    Choice{"Set points by hand", "Set the points by hand when entering the code"},
    Choice{"Fixed points of", "Score a fixed number of points N"},
    Choice{"start size +", "Points for place of (the competitor's start size + N places)"},
    Choice{"Average (all)", "Average of (sum of points for all races) + N points"},
    Choice{"Average (before)", "Average of (sum of points for all races before the race in question) + N points"},
    Choice{"Average (spec)", "Average of (sum of points for specified races) + N points"},
    Choice{"Percentage penalty", "Points for place of (finishing place + N percent of boats included in the series)"},
    Choice{"Percentage penalty (race)",
           "Points for place of (finishing place + N percent of boats that came to the start area in the race)"},
    Choice{"Fixed penalty", "Scored points + N points "},
    Choice{"Starters +", "Points for place of (the number of starters in the race + N places)"},
    Choice{"Finishers +", "Points for place of (the number of finishers in the race + N places)"},
    Choice{"Average (all except discards)", "Average of (sum of points for non-discarded races) + N points"},
    Choice{"Average (all except dnc)", "Average of (sum of points for non-DNC races) + N points"},
    Choice{"Percentage penalty DNF", "Points for place of (finishing place + N percent of DNF points)"},
    Choice{"Arbitration", "Points for place of finish place + SCP(Value) but not more than half the difference "
                          "between place and DNF"},
};

} // namespace

// The span refers to a constant with static lifetime, so a caller may keep it. The same holds for
// the other tables' functions.
std::span<const Choice> PointsSystemChoices()
{
    return kPointsSystems;
}
std::span<const Choice> RaceTieChoices()
{
    return kRaceTies;
}
std::span<const Choice> PointsAccumulationChoices()
{
    return kPointsAccumulation;
}
std::span<const Choice> RatingModeChoices()
{
    return kRatingModes;
}
std::span<const Choice> RatingSystemChoices()
{
    return kRatingSystems;
}
std::span<const Choice> NhcModeChoices()
{
    return kNhcModes;
}
std::span<const Choice> CodeMethodChoices()
{
    return kCodeMethods;
}

int ChoiceNumber(std::span<const Choice> choices, std::string_view value)
{
    // The first match wins. With the points systems, "low point 0.75" matches at index 1 and
    // returns 2.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (km::services::SameText(choices[i].value, value)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::string_view ChoiceValue(std::span<const Choice> choices, int number)
{
    // The range is tested on the signed number, before the cast, because 0 would otherwise become
    // a huge index. With three choices, 3 reads index 2 and 4 gives the empty view, which the
    // storing code takes as a sign to leave the field alone.
    return number >= 1 && number <= static_cast<int>(choices.size())
               ? choices[static_cast<std::size_t>(number - 1)].value
               : std::string_view{};
}

} // namespace km::editing
