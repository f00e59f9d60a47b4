#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km::services {

// Elapsed times typed by race officers: texts d:h:m:s, h:m:s, m:s or s, whose parts are separated
// by any of ":", "-", ".", "/" and ";" (a "." separates; it is no decimal point).
inline constexpr std::string_view kTimeSeparators = ":-./;";

// ---- Reading and showing elapsed times
// Seconds of an elapsed text; a leading "-" makes them negative; a blank text is 0. Texts already
// read are answered from a per-thread cache keyed by their first 20 characters. A value beyond the
// 32-bit range is held at its limit.
std::int32_t DeformatElapsed(std::string_view text);
// The number of cached texts and of answers the cache gave since the last call; empties the cache.
void TakeElapsedCacheStats(std::int32_t& rows, std::int32_t& hits);
// One part of a time text ("02" of "1:02:03") read with TextToReal and truncated toward zero; sizes
// no clock needs are held at +-10^12, so that sums of parts never overflow.
std::int64_t WholeTimePart(std::string_view text);
// The first separator of the clipped text, or ':' when it has none.
char TimeSeparatorOf(std::string_view text);
// Seconds as [d sep] h sep mm sep ss with the separator of the sample text; "-" in front when negative.
std::string FormatElapsed(std::int64_t seconds, std::string_view sample);

// ---- Checking what was typed
// True for a blank text and for one to four parts of digits joined by time separators, with an
// optional "-" in front: the texts DeformatElapsed reads as they are meant. Other texts still read,
// but as whatever their digits happen to give ("1:3O" is 61 seconds, "abc" is 0).
bool IsReadableElapsed(std::string_view text);
// True for a non-empty text of the digits 0-9 only.
bool IsDigits(std::string_view text);

} // namespace km::services
