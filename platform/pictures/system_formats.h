#pragma once

#include <string>

namespace platform::pictures {

// The user's own date and time formats, for the "system" pictures (D17, D18, T7, T8): those of the
// locale that the environment names for dates and times (LC_ALL, else LC_TIME, else LANG), as the
// C library knows them. A locale that is not installed, and the C and POSIX locales, give the
// plain English forms "1 Jun 2021", "Tuesday, 1 June 2021", "09:05:07" and "09:05:07 UTC".
//
// The texts are Windows-1252, like every program text.
std::string SystemDateText(int year, int month, int day, bool longForm);
std::string SystemTimeText(int hour, int minute, int second, bool longForm);

// The order in which the system's date writes day, month and year: "DMY", "MDY" or "YMD".
std::string SystemDateOrder(bool longForm);

} // namespace platform::pictures
