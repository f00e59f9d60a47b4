#pragma once

// The lists written from the main dialog: the competitor page, shown in the browser, and the CSV
// list, each from the series as read and the options as set when the button is pressed.

#include <array>
#include <string>
#include <vector>

#include "kmclist/competitor_model.h"
#include "kmclist/keelmark_settings.h"
#include "kmclist/list_page.h"

namespace kmclist {

// What the lists are written from, kept while the program runs.
struct ListRun {
    CompetitorModel model;
    std::string seriesFile;
    ListOptions options;
    std::array<int, 3> sortColumns{};
    RowParity parity;
    std::string programFolder;
    std::string settings; // Keelmark's settings file, read only
};

// Reads the series file into the model; what the user must be told.
std::vector<Notice> ReadListSeries(ListRun& run);

// The page's path: "Competitors.htm" in the series file's folder.
std::string PagePath(const std::string& seriesFile);

// A burgee picture as the page beside the series file shows it: the picture of that name in the
// series file's folder (a burgee chosen on another computer, or another system, is looked for there
// too), else the picture where the path says, by its file address; blank when there is none, so
// that the page leaves the picture out rather than show it broken.
std::string PageBurgee(const std::string& burgee, const std::string& seriesFile);

// Writes the page and opens it with the desktop; true when the changed series file was read again
// first (the user was asked).
bool PublishList(ListRun& run);

// Asks for a file name and writes the CSV list there.
void ExportCsv(ListRun& run);

} // namespace kmclist
