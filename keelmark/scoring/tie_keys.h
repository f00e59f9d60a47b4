#pragma once

// Series tie-break keys: each race's score as one whole number, a key as the list of them. Keys
// compare element by element, a key that is the start of another coming first, as the texts of
// fixed-width digits that the series file and the logs show would compare byte by byte. Keys have
// no length limit, so every race of a series takes part.

#include <cstdint>
#include <span>
#include <string>

namespace km::scoring {

// A race score as it goes into a tie-break key: the points in units of the last decimal place
// (points x 10^places, rounded half away from zero), moved up by 2^62 and kept within
// [0, 2^63 - 1] so that units compare as the scores compare, negative scores included.
std::uint64_t TieKeyUnit(double points, int places);

// Negative, zero or positive as key `a` comes before, ties with or comes after key `b` (low first).
int CompareTieKeys(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b);

// TieKeyUnit written at a fixed width of 19 digits, zeros in front: byte order = numeric order.
std::string TieKeyScore(double points, int places);
// Appends TieKeyScore(points, places) to `key` without a text of its own.
void AppendTieKeyScore(std::string& key, double points, int places);

} // namespace km::scoring
