#pragma once

// Start, finish and elapsed times are checked where a race officer types them. A text that is not a
// time would otherwise be stored and read by scoring as whatever its digits happen to give ("abc"
// as no time, so a finish after midnight of the day before; "13:1o:55" as 13:01): such a text is
// refused with a message that names the field (in a window, the cursor goes back to it so that it
// can be mended: keelmark/service_windows/typed_time_check.h). A blank text is no time and is never
// refused here.

#include <string>
#include <string_view>

namespace km::services {

enum class TimeKind { Start, Finish, Elapsed };

// True for a blank text and for a text that reads as that kind of time: a moment [date@]time for a
// start or finish (IsReadableMoment, the date in `dateOrder`, or in the series' order when it is
// empty), an elapsed time d:h:m:s for an elapsed time (IsReadableElapsed).
bool IsTypedTimeReadable(TimeKind kind, std::string_view text, std::string_view dateOrder = {});

// Empty when the text reads as that kind of time (IsTypedTimeReadable); else the message that says
// which time cannot be read and how to type it. Whatever stores a time checks it here first: a
// window as it is typed (CheckTypedTime), an import line by line.
std::string UnreadableTimeMessage(TimeKind kind, std::string_view text, std::string_view dateOrder = {});

} // namespace km::services
