#pragma once

// Bringing another series file into the open series, in three ways. Each reads only the file's
// competitors, races and results (never its options, scoring systems, prizes or columns) and
// returns 0, or the series reader's error code after the reader has told the user; on an error the
// open series is as it was, apart from the result-cell view (and, for the first two, the fixed
// flights option) that each sets before reading. None of them rescores, and none of them touches the
// series-changed flag beyond what adding races and competitors does: the caller marks the series.
//
// A series holds at most 250 races: races that would lie beyond are not added, the user is told
// once, and their results are left out.

#include <string>

namespace km::exchange {

// The competitor fields that must be equal (letter case and surrounding blanks aside; two blank
// values are equal) for a competitor of the file to be taken as one of the series. With none ticked
// nothing matches.
struct MatchFields {
    bool classField = false;
    bool sailNo = false;
    bool helm = false;
    bool crew = false;
    bool boat = false;
    bool nation = false;
    bool fleet = false;
    bool division = false;
    bool helmAge = false;
    bool spare = false; // the helm's member number
    bool any() const;
};

// Every competitor of the file is added (none matched), with its results; the file's races are
// matched to the series' by rank, and races are added to whichever has fewer, so that each competitor
// keeps exactly one result in every race.
long AppendSeriesFile(const std::string& file);

// Each competitor of the file is matched to the first series competitor with the same `match`
// fields, or added; the file's races are appended after the series' own, in the file's race order
// with their names, dates, starts and notes, and each file competitor's results go to the competitor
// it matched. Of several file competitors matching one series competitor the last one's results
// stand.
long MergeAppendRaces(const std::string& file, const MatchFields& match);

// Each competitor of the file that is not excluded is matched or added as above, and its series
// result becomes one place in a new last race: its series rank (place 0 when its total is zero), or
// with `usePoints` its nett points rounded to a whole number. With `carriedForward` no race is added
// and the value goes into the competitor's carried-forward points instead.
long MergeNewRace(const std::string& file, const MatchFields& match, bool carriedForward, bool usePoints);

// The code MergeAppendRaces and MergeNewRace return when the series already holds 250 races and not
// one race could be added (after telling the user); nothing was merged.
inline constexpr long kRaceLimitReached = -250;

} // namespace km::exchange
