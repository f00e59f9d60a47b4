#pragma once

// The series being scored: the first of the main program's recent series, read from "keelmark.ini"
// beside the helper when the program runs portable, else from the user's settings.

#include <string>

namespace kmhelper {

// Blank, with `error` set to the message to show, when neither holds a recent series.
std::string PicklistSeriesFile(const std::string& programFolder, std::string& error);

} // namespace kmhelper
