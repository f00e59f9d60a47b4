#pragma once

// What the helper reads from the main program's settings: "keelmark.ini" beside the helper when the
// program runs portable, else the user's settings.

#include <string>

namespace kmhelper {

// The series being scored: the first of the main program's recent series. Blank, with `error` set to
// the message to show, when neither holds a recent series.
std::string PicklistSeriesFile(const std::string& programFolder, std::string& error);

// The user's own templates folder, without trailing blanks or slashes; blank when none is set.
std::string UserTemplatesFolder(const std::string& programFolder);

} // namespace kmhelper
