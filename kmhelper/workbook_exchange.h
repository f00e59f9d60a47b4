#pragma once

// Workbook mode: the handicap arithmetic lives in a spreadsheet. The helper copies the workbook
// template beside the series, fills its sheet "Main" with the fleet's competitors and the race's
// results in the places that its sheet "Config" names, lets the spreadsheet calculate, and reads
// the new ratings, ranks and notes back as record lines for the main program.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kmhelper/conversation.h"
#include "kmhelper/cxl.h"
#include "kmhelper/helper_tables.h"

namespace kmhelper {

// ---- Pure steps
// A rating as a time correction factor ("0.000"): above 400 a Portsmouth number (1000 / v, system
// "PY"), above 40 a yardstick (100 / v, "VY"), else the text unchanged ("TCF").
std::string CONVERTT(const std::string& rating, std::string& ratingSystem);
// The sort key of a text: positive numbers in numeric order, then other texts.
std::string CVTIFNUM(const std::string& text);
// A new rating read from the sheet, as the rating system writes it; nothing when the value lies
// outside what the system can hold (a Portsmouth number from 10 to 300).
std::optional<std::string> RatingFromSheet(double value, const std::string& ratingSystem);
// The workbook beside the series: its folder, its name without extension, ".xls"; when a workbook
// of that name is already there (the user's own), the first free "<name> (2).xls", "(3)" ...
std::string WorkbookPathFor(const std::string& seriesFile);
// The template file of that name (".xls" added when it has no such ending): the user's templates
// folder wins over the program's "Templates"; nothing when neither holds it.
std::optional<std::string> FindTemplate(const std::string& programFolder, const std::string& userFolder,
                                        std::string name);

// A column of the sheet and its first row.
struct SheetPlace {
    std::string column;
    int row = 0;
    bool set() const { return !column.empty(); }
};

class WorkbookExchange {
public:
    WorkbookExchange(HelperDisplay& display, std::string programFolder)
        : display_(display), programFolder_(std::move(programFolder))
    {
    }
    ~WorkbookExchange();

    enum class Result {
        Filled,  // the sheet is filled and calculated
        Waiting, // a message was shown; the helper waits for the user
        Ended,   // the run cannot go on (no template, no spreadsheet): the helper closes
    };
    // Race 1 of a fleet: copies the template and fills it.
    Result build(HelperTables& t, const std::string& seriesFile, const std::string& templ, int& raceIndex);
    // Fills "Main" for the race and calculates.
    Result fill(HelperTables& t, int& raceIndex);
    // The record lines of the sheet's answers for the race (new per-race ratings, new ratings at
    // the last sailed race, notes); a rating outside the system's range is left out with a message.
    // Nothing when the sheet could not be read whole (told; see stopped()).
    std::optional<std::vector<std::string>> readBack(HelperTables& t, int raceIndex);
    // After the last race: each competitor's new rank; nothing when the sheet could not be read.
    std::optional<std::vector<std::string>> ranks();
    // The spreadsheet stopped during a call (the user was told): the run cannot go on.
    bool stopped() const { return stopped_; }
    // While the user looks at the sheet of the race: whether the spreadsheet has stopped meanwhile
    // (Calc or its bridge ended), told to the user then.
    bool stoppedWhileShown(int raceIndex);
    bool hasDart() const { return dart_.set(); }
    bool hasRanks() const { return newRank_.set(); }
    bool finalVersion() const { return !version_.empty() && version_[0] == 'F'; }
    // Closes the workbook (unsaved: it is the helper's own copy), lets the spreadsheet go and
    // removes the copy unless the user saved the sheet over it.
    void close();
    const std::string& workbookPath() const { return workbook_; }

private:
    bool writeColumn(HelperTables& t, const SheetPlace& place, const std::string& name);
    bool processEntry(HelperTables& t, const std::string& name, const std::string& value, int& raceIndex, bool& stop);
    void sortBy(HelperTables& t, const std::string& property);
    std::string cellText(HelperTables& t, const CompetitorRow& row, const std::string& name);
    bool stoppedWhile(const std::string& during);
    bool answerAt(const std::string& during, const std::string& name, const SheetPlace& place, int row, double& value);

    HelperDisplay& display_;
    std::string programFolder_;
    std::string workbook_;
    std::unique_ptr<CXL> xl_;
    CellTable config_;
    std::vector<std::size_t> order_; // rows in sheet order
    std::vector<std::int32_t> seen_; // competitors that have been in the sheet ("C" versions)
    std::string version_;
    bool ratingConvert_ = false;
    std::string ratingSystem_;
    SheetPlace id_, newRating_, dart_, newRank_, privateNotes_;
    bool stopped_ = false;
};

} // namespace kmhelper
