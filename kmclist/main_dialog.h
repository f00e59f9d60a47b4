#pragma once

#include <string>

namespace kmclist {

struct StartOptions {
    bool stick = false;        // Keelmark's settings are in keelmark.ini beside the program
    std::string programFolder; // the folder of the running program
};

// "Competitor Lists for Keelmark": the series chosen from Keelmark's recent series or by browsing,
// the sort keys and options, and the competitor page or CSV list written from them. Returns when
// the dialog closes.
void MainDialog(const StartOptions& start);

} // namespace kmclist
