#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km::services {

// Start and finish times typed as [date@]time: the date in the series' date order, the time as
// hhmm, hhmmss or h:m[:s] with any one separator of ":-./;". Moments are seconds counted from day 0
// of the program's day numbers (28 December 1800), in 64 bits.

// Seconds of a moment text; 0 for a blank text. Without a date it is the seconds of the day.
std::int64_t DeformatDateTime(std::string_view text);
// The elapsed time from the start to the finish, formatted with the time parts' separator. A
// finish earlier than the start is taken as a finish after midnight (one day later); what is still
// negative is 0; a blank start or finish gives 0.
std::string ElapsedBetween(std::string_view finish, std::string_view start);
// True for a blank text and for a moment written as above: a date (when there is one) that reads in
// the series' date order, and a time of 4 or 6 digits or of one to three parts of digits joined by
// one separator. Other texts still read, but as whatever their digits happen to give.
bool IsReadableMoment(std::string_view text);
// The same with the date read in the given order (a window that is about to change the series'
// order checks what is typed with the order it shows).
bool IsReadableMoment(std::string_view text, std::string_view dateOrder);

// ---- The series' date order (the series option "serdatespec")
// One of "d/m/y", "m/d/y", "y/m/d", "d-m-y", "m-d-y", "y-m-d"; any other text means the system's
// short-date format. Read through the series options' reader (html.h).
// The display picture that reads dates in that order ("@D6", "@D2", "@D10", their "-" forms, or
// "@D17").
std::string DatePictureOfOrder(std::string_view dateOrder);

} // namespace km::services
