#include "keelmark/services/elapsed_time.h"

#include "keelmark/services/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace km::services {
namespace {

// The cache key is the text's first 20 characters, as the scoring code's cache always held them.
constexpr std::size_t kCacheKeyWidth = 20;
constexpr std::size_t kFormattedWidth = 20;

// Scoring reads the same elapsed texts for every result of every pass: the sorted cache turns all
// but the first reading of a text into one look-up.
struct ElapsedCache {
    std::map<std::string, std::int32_t> rows; // text (first 20 characters) -> seconds
    std::int32_t hits = 0;
};

ElapsedCache& Cache()
{
    thread_local ElapsedCache cache;
    return cache;
}

std::int32_t ToInt32(std::int64_t value)
{
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
}

std::string TwoDigits(std::int64_t n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

std::int32_t DeformatElapsed(std::string_view text)
{
    if (IsBlank(text)) {
        return 0;
    }
    ElapsedCache& cache = Cache();
    std::string key = Clip(text.substr(0, kCacheKeyWidth));
    if (const auto found = cache.rows.find(key); found != cache.rows.end()) {
        ++cache.hits;
        return found->second;
    }

    std::int64_t d = 0;
    std::int64_t h = 0;
    std::int64_t m = 0;
    std::int64_t s = 0;
    const int fields = FieldCount(kTimeSeparators, text);
    auto part = [&](long n) { return WholeTimePart(FieldAt(kTimeSeparators, text, n)); };
    switch (fields) {
    case 4:
        d = part(1);
        h = part(2);
        m = part(3);
        s = part(4);
        break;
    case 3:
        h = part(1);
        m = part(2);
        s = part(3);
        break;
    case 2:
        m = part(1);
        s = part(2);
        break;
    default:
        s = WholeTimePart(text);
        break;
    }
    std::int64_t seconds = s + 60 * m + 3600 * h + 86400 * d;
    if (text.front() == '-') {
        seconds = -seconds;
    }
    const std::int32_t result = ToInt32(seconds);
    cache.rows.emplace(std::move(key), result);
    return result;
}

void TakeElapsedCacheStats(std::int32_t& rows, std::int32_t& hits)
{
    ElapsedCache& cache = Cache();
    rows = static_cast<std::int32_t>(cache.rows.size());
    hits = cache.hits;
    cache.rows.clear();
    cache.hits = 0;
}

std::int64_t WholeTimePart(std::string_view text)
{
    const double value = std::trunc(TextToReal(text));
    constexpr double kBound = 1e12;
    if (!(value > -kBound)) {
        return static_cast<std::int64_t>(-kBound);
    }
    if (!(value < kBound)) {
        return static_cast<std::int64_t>(kBound);
    }
    return static_cast<std::int64_t>(value);
}

char TimeSeparatorOf(std::string_view text)
{
    for (char c : Clip(text)) {
        if (kTimeSeparators.find(c) != std::string_view::npos) {
            return c;
        }
    }
    return ':';
}

std::string FormatElapsed(std::int64_t seconds, std::string_view sample)
{
    const std::string sep(1, TimeSeparatorOf(sample));
    // The magnitude as unsigned, so that the most negative number has one too.
    const std::uint64_t a = seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    const auto d = static_cast<std::int64_t>(a / 86400);
    const auto rest = static_cast<std::int64_t>(a % 86400);
    const std::int64_t h = rest / 3600;
    const std::int64_t m = rest % 3600 / 60;
    const std::int64_t s = rest % 60;
    std::string text = std::to_string(h) + sep + TwoDigits(m) + sep + TwoDigits(s);
    if (d != 0) {
        text = std::to_string(d) + sep + text;
    }
    text = Clip(text.substr(0, kFormattedWidth));
    return seconds < 0 ? "-" + text : text;
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsReadableElapsed(std::string_view text)
{
    std::string time = Trimmed(text);
    if (time.empty()) {
        return true;
    }
    // The "-" in front is itself a separator: with it a text holds one part fewer.
    int most = 4;
    if (time.front() == '-') {
        time.erase(0, 1);
        most = 3;
    }
    // FieldCount and FieldAt drop leading and trailing blanks: an empty part must not hide there.
    if (time.empty() || kTimeSeparators.find(time.front()) != std::string_view::npos ||
        kTimeSeparators.find(time.back()) != std::string_view::npos) {
        return false;
    }
    const int parts = FieldCount(kTimeSeparators, time);
    if (parts > most) {
        return false;
    }
    for (int n = 1; n <= parts; ++n) {
        if (!IsDigits(FieldAt(kTimeSeparators, time, n))) {
            return false;
        }
    }
    return true;
}

} // namespace km::services
