#pragma once

// KMHelper's conversation with the main program, step by step: it asks for the series texts, the
// competitors queued for it, the competitor data, the races and then the results of one race at a
// time; after each race it works out the next race's ratings and writes them into the series, one
// record message each, waiting for each acknowledgement. It does so for each fleet in the order of
// the queued competitors (the competitors without a fleet, in a series whose competitors have one,
// being a fleet of their own), asks the main program to rescore and says it has closed.
//
// Every request waits at most the link's reply time: a main program that does not answer ends the
// conversation with the time-out message, never a hang.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "helperlink/helper_link.h"
#include "kmhelper/handicap_calc.h"
#include "kmhelper/helper_tables.h"
#include "kmhelper/main_requests.h"

namespace kmhelper {

using helperlink::Msg;
using platform::link::HelperStartStep;

class WorkbookExchange;

// Whether the helper fills a workbook for each race instead of working the ratings out itself: with
// no rating mode, or one that sorts after "NHC2" (so "nhc1" too).
inline bool WorkbookMode(const std::string& ratingMode)
{
    return ratingMode.empty() || ratingMode > "NHC2";
}

// What the conversation shows on the dialog. A conversation on a calculation thread is given one
// that publishes for the window's thread to show.
struct HelperDisplay {
    std::function<void(const std::string& text, const std::string& caption)> message;
    std::function<void(const std::string& title)> title;
    std::function<void(int race)> race;
    std::function<void(const std::string& fleet)> fleet;
    std::function<void(const std::string& line)> trace;
};

class Conversation {
public:
    // Makes its requests on `link`, from the thread that owns it.
    Conversation(helperlink::HelperLink& link, HelperDisplay display, HandicapParameters parameters,
                 std::string programFolder = "");
    // Makes its requests through `main` (a calculation thread's).
    Conversation(MainRequests& main, HelperDisplay display, HandicapParameters parameters,
                 std::string programFolder = "");
    ~Conversation();

    enum class Outcome {
        Finished, // every fleet done and the rescore asked for; the helper closes
        Stopped,  // waiting for the user (a warning was shown); the dialog stays open
        Failed,   // a time-out, a lost link or a fatal error was shown; the helper closes
        Closing,  // the main program said it is closing, or has gone
    };
    // Runs from the start step (progressive handicaps, or a custom workbook template whose name
    // the main program gives) until it finishes or stops. Without a rating mode, or with one
    // after "NHC2", the handicaps come from a workbook: the helper stops after filling each race's
    // sheet until a button says to go on.
    Outcome start(HelperStartStep step, const std::string& ratingMode);
    // The buttons: go on with the next race, on through every race of the fleet (Last), or on
    // through every race and fleet (Update All).
    Outcome next();
    Outcome last();
    Outcome updateAll();
    // While the helper waits for a button at a workbook's sheet: a spreadsheet that has stopped
    // meanwhile is told at once and ends the run (Failed); otherwise nothing changes (Stopped).
    Outcome checkSpreadsheet();

    int raceIndex() const { return raceIndex_; }
    bool allRacesDone() const { return allDone_; }
    // Whether Next and Last may be pressed: not once every race is done, nor while a final
    // workbook (its version "F...") runs through the races by itself.
    bool stepsEnabled() const { return stepsEnabled_ && !allDone_; }
    const HelperTables& tables() const { return tables_; }

private:
    // A request and its reply; false after the time-out message (or when the main program closes).
    bool ask(Msg number, const std::string& text, std::string& reply);
    // Says that a series text came cut when it did; false then.
    bool whole(bool isWhole);
    bool findCustomTemplate();
    std::string templateFile() const;
    Outcome fleetPass();
    Outcome races(bool filled);
    Outcome workbookRace();
    Outcome ownRace();
    Outcome endOfWorkbookRace();
    Outcome sheetUnread();
    bool sendRatings();
    bool sendLines(const std::vector<std::string>& lines);
    Outcome endOfRace();
    Outcome endOfFleet();
    Outcome failed();

    std::unique_ptr<MainRequests> ownRequests_; // the requests on a link given to the constructor
    MainRequests& main_;
    HelperDisplay display_;
    HandicapParameters parameters_;
    std::string programFolder_;
    std::unique_ptr<WorkbookExchange> workbook_;
    bool workbookMode_ = false;
    int runMode_ = 0; // 0 after Next, 1 after Last, 2 after Update All
    HelperTables tables_;
    std::string mode_;
    std::string customTemplate_;            // blank: the rating mode's template
    std::optional<std::string> seriesFile_; // the recent list's first series, read once a run
    bool stepsEnabled_ = true;
    // The fleet being worked: "None" when the competitors have no fleet field; blank for those
    // without a fleet when the others have one.
    std::string fleet_;
    bool fleetField_ = false;               // the competitors have a fleet field ("None" may be a fleet)
    std::vector<std::string> fleetsWorked_; // the fleets that had their pass, in order
    std::size_t fleetPosition_ = 0;
    int raceIndex_ = 1;
    bool allDone_ = false;
};

} // namespace kmhelper
