#include "keelmark/scoring/tie_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "keelmark/scoring/place_points.h"

namespace km::scoring {

std::uint64_t TieKeyUnit(double points, int places)
{
    // Offset so that every score is a non-negative number below 2^63, 19 digits at most; worked in
    // whole numbers, as units beyond either end all become that end.
    constexpr long long kOffset = 1LL << 62;
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale = places >= 0 && places <= 9 ? kScale[places] : std::pow(10.0, places);
    // Whole points, as most are, stand as they are to places >= 0, and their scaled value is a
    // whole number: within the offset it is its own rounding.
    if (places >= 0 && places <= 9 && std::fabs(points) < 1e15 &&
        points == static_cast<double>(static_cast<long long>(points))) {
        const double scaled = points * scale;
        if (scaled > -0x1p62 && scaled < 0x1p62) {
            return static_cast<std::uint64_t>(static_cast<long long>(scaled) + kOffset);
        }
    }
    const long long units = std::llround(RoundDecimal(points, places) * scale);
    if (units < -kOffset) {
        return 0;
    }
    if (units >= kOffset) {
        return static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
    }
    return static_cast<std::uint64_t>(units + kOffset);
}

int CompareTieKeys(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (a[k] != b[k]) {
            return a[k] < b[k] ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void AppendTieKeyScore(std::string& key, double points, int places)
{
    char digits[20];
    const auto unit = TieKeyUnit(points, places);
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, unit).ptr - digits);
    key.append(19 - std::min<std::size_t>(length, 19), '0');
    key.append(digits, length);
}

std::string TieKeyScore(double points, int places)
{
    std::string key;
    AppendTieKeyScore(key, points, places);
    return key;
}

} // namespace km::scoring
