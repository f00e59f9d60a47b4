#pragma once

// Points of result codes (DNF, DNC, OCS, RDG ...): each code of a scoring system has a points method
// with a value N. The steps of a run that score codes (14), give redress by averages (15 and 19) and
// add fixed penalties (16).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/place_points.h"
#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

// The points of a code under its method, scored and rounded by the rule's system. `stored` is the result's points text
// (the place of an A6.2 code), `byHand` its hand-set points, `startSize` the competitor's start size.
//
// A method that scores like another code follows it; one that needs the DNF points computes those of
// the code "dnf". A chain that comes back to a code already on it (a code that scores like itself,
// codes that score like each other in a circle, a DNF code whose own method needs the DNF points) is
// reported once per scoring and ends: the code scores the DNF points, and DNF points that cannot be
// worked out are those of "Boats in series + 1".
double CodeMethodPoints(const PointsRule& rule, std::string_view code, std::string_view stored, std::string_view byHand,
                        std::int32_t startSize, std::int32_t c, std::int32_t r, std::int32_t s, std::int32_t y,
                        std::int32_t x, std::int32_t m, std::int32_t f);

// The ranks of the races named by a race list ("*" all races, "1,3,5-9"), in rank order, each race
// once. An item that is not a number, or a rank that no race has, is reported and ends the reading:
// the result is then false with the races read so far.
bool ParseRaceList(std::string_view spec, std::vector<std::int32_t>& ranks);

// ---- Steps --------------------------------------------------------------------------------------

bool RaceType3Points(ScoringRun& run);
bool RaceTypeAvePoints(ScoringRun& run);
bool RaceTypePenaltyPoints(ScoringRun& run);
bool RaceTypeAvePoints2(ScoringRun& run);

// The "M" option of a redress code: the points of competitor i's result in race r are capped at the
// number in its recorded position, or take that number when no race was counted.
void ApplyCodeMaxOption(ScoringRun& run, long i, long r, bool counted);

} // namespace km::scoring
