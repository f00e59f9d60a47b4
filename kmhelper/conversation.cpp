#include "kmhelper/conversation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "helperlink/series_lines.h"
#include "kmhelper/picklist.h"
#include "kmhelper/whole_replies.h"
#include "kmhelper/workbook_exchange.h"

namespace kmhelper {
namespace {

// A rating with three decimals.
std::string RatingText(Real value)
{
    char text[32];
    const auto rounded = static_cast<double>(std::round(value * 1000) / 1000);
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 3);
    return std::string(text, result.ptr);
}

} // namespace

Conversation::Conversation(helperlink::HelperLink& link, HelperDisplay display, HandicapParameters parameters,
                           std::string programFolder)
    : ownRequests_(std::make_unique<LinkRequests>(link)), main_(*ownRequests_), display_(std::move(display)),
      parameters_(parameters), programFolder_(std::move(programFolder))
{
}

Conversation::Conversation(MainRequests& main, HelperDisplay display, HandicapParameters parameters,
                           std::string programFolder)
    : main_(main), display_(std::move(display)), parameters_(parameters), programFolder_(std::move(programFolder))
{
}

Conversation::~Conversation() = default;

bool Conversation::ask(Msg number, const std::string& text, std::string& reply)
{
    return main_.ask(number, text, reply, display_.message);
}

// A series text that was cut would rate a smaller fleet than the one sailed: the run ends on it,
// before anything worked out from it is written.
bool Conversation::whole(bool isWhole)
{
    if (!isWhole) {
        display_.message(kCutTextMessage, "KMHelper Error");
    }
    return isWhole;
}

Conversation::Outcome Conversation::failed()
{
    return main_.closing() ? Outcome::Closing : Outcome::Failed;
}

Conversation::Outcome Conversation::start(HelperStartStep step, const std::string& ratingMode)
{
    mode_ = ratingMode;
    workbookMode_ = WorkbookMode(ratingMode);
    runMode_ = 0;
    stepsEnabled_ = true;
    workbook_.reset();
    customTemplate_.clear();
    seriesFile_.reset();
    if (step == HelperStartStep::CustomTemplate) {
        display_.trace("KMHelper starting in custom mode");
        if (!findCustomTemplate()) {
            return failed();
        }
    } else if (step == HelperStartStep::ProgressiveHandicap) {
        display_.trace("KMHelper Initiate Progressive Handicap");
    } else {
        return Outcome::Stopped; // nothing to start: the dialog waits
    }
    raceIndex_ = 1;
    allDone_ = false;
    std::string reply;
    if (!ask(Msg::SeriesOptions, "", reply)) {
        return failed();
    }
    ReadSeriesTexts(tables_, reply);
    display_.title(tables_.eventTitle);
    if (!ask(Msg::QueuedCompetitors, "", reply)) {
        return failed();
    }
    ReadQueuedHandles(tables_, reply);
    fleet_.clear();
    fleetField_ = false;
    fleetsWorked_.clear();
    fleetPosition_ = 0;
    return fleetPass();
}

// The custom template the main program names, looked for in the user's templates folder and then
// in the program's "Templates".
bool Conversation::findCustomTemplate()
{
    std::string reply;
    if (!ask(Msg::TemplateName, "", reply)) {
        return false;
    }
    std::string name = reply.substr(0, reply.find_first_of("\r\n"));
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    const auto found =
        name.empty() ? std::nullopt : FindTemplate(programFolder_, UserTemplatesFolder(programFolder_), name);
    display_.trace("KMH - Template file = " + found.value_or(" " + name));
    if (name.empty()) {
        display_.message("No Template File was specified", "KMHelper");
        return false;
    }
    if (!found) {
        // The path of a template not found is its name behind a blank.
        display_.message("Template  " + name + "(.xls) was not found", "KMHelper - Template File missing");
        return false;
    }
    customTemplate_ = *found;
    return true;
}

// The workbook template: the custom one, else the rating mode's ("KMNHC3.xls" for NHC3). A rating
// mode's template found nowhere is named in the program's "Templates" for the message.
std::string Conversation::templateFile() const
{
    if (!customTemplate_.empty()) {
        return customTemplate_;
    }
    const std::string name = "KM" + mode_ + ".xls";
    return FindTemplate(programFolder_, UserTemplatesFolder(programFolder_), name)
        .value_or(programFolder_ + "/Templates/" + name);
}

Conversation::Outcome Conversation::fleetPass()
{
    std::string reply;
    if (!ask(Msg::Competitors, "", reply)) {
        return failed();
    }
    if (!whole(CompetitorsWhole(tables_, reply))) {
        return Outcome::Failed;
    }
    std::string error;
    if (fleetsWorked_.empty()) {
        // The first pass's reading records each competitor's fleet. Whether the competitors have a
        // fleet field is known from it alone: a later reading of a blank fleet holds no fleet line.
        if (!ReadCompetitors(tables_, reply, "", error)) {
            display_.message(error, "KMHelper Error");
            return Outcome::Failed;
        }
        fleetField_ = tables_.column("fleet") != 0;
    }
    fleet_ = !fleetField_ ? "None" : (fleetPosition_ < tables_.fleets.size() ? tables_.fleets[fleetPosition_] : "");
    display_.fleet(fleet_);
    if (!ReadCompetitors(tables_, reply, fleet_, error, fleetField_)) {
        display_.message(error, "KMHelper Error");
        return Outcome::Failed;
    }
    if (!ask(Msg::Races, "", reply)) {
        return failed();
    }
    if (!whole(RacesWhole(reply))) {
        return Outcome::Failed;
    }
    raceIndex_ = 1;
    allDone_ = false;
    tables_.raceCount = 0;
    tables_.lastSailed = 0;
    ReadRaces(tables_, reply);
    if (tables_.lastSailed == 0) {
        allDone_ = true; // no race sailed: nothing to work out for this fleet
        return endOfFleet();
    }
    return races(false);
}

// Fills the sheet for the race: the workbook is built at the first race of a fleet.
Conversation::Outcome Conversation::workbookRace()
{
    WorkbookExchange::Result result = WorkbookExchange::Result::Filled;
    if (raceIndex_ == 1) {
        // The recent list names the series being scored only as the run starts: another series
        // opened meanwhile comes first in it, and a later fleet's workbook must not go beside that.
        if (!seriesFile_) {
            std::string error;
            std::string seriesFile = PicklistSeriesFile(programFolder_, error);
            if (!error.empty()) {
                display_.message(error, "KMHelper Error");
                return Outcome::Stopped;
            }
            seriesFile_ = std::move(seriesFile);
        }
        workbook_ = std::make_unique<WorkbookExchange>(display_, programFolder_);
        const std::string templ = templateFile();
        display_.trace("KMH - Template file = " + templ);
        result = workbook_->build(tables_, *seriesFile_, templ, raceIndex_);
    } else if (workbook_) {
        result = workbook_->fill(tables_, raceIndex_);
    }
    switch (result) {
    case WorkbookExchange::Result::Filled:
        // A final workbook runs through the races by itself: Next and Last are of no use.
        stepsEnabled_ = !workbook_->finalVersion();
        if (!stepsEnabled_) {
            runMode_ = std::max(runMode_, 1);
        }
        return Outcome::Finished;
    case WorkbookExchange::Result::Waiting:
        return Outcome::Stopped;
    case WorkbookExchange::Result::Ended:
        break;
    }
    workbook_.reset();
    return Outcome::Failed;
}

Conversation::Outcome Conversation::races(bool filled)
{
    for (;;) {
        if (filled) {
            filled = false; // the sheet of this race is filled already: read it back
        } else if (workbookMode_) {
            display_.race(raceIndex_);
            std::string reply;
            if (!ask(Msg::Results, tables_.raceAt(raceIndex_), reply)) {
                return failed();
            }
            if (!whole(ResultsWhole(tables_, reply, raceIndex_))) {
                return Outcome::Failed;
            }
            ReadResults(tables_, reply, raceIndex_);
            const Outcome sheet = workbookRace();
            if (sheet != Outcome::Finished) {
                return sheet;
            }
            display_.race(raceIndex_);
            if (runMode_ == 0) {
                return Outcome::Stopped; // the user looks at the sheet and presses a button
            }
        } else {
            if (const Outcome own = ownRace(); own != Outcome::Finished) {
                return own;
            }
        }
        const Outcome end = endOfRace();
        if (end != Outcome::Finished) {
            return end;
        }
        if (allDone_) {
            return workbookMode_ && runMode_ != 2 ? Outcome::Stopped : endOfFleet();
        }
    }
}

Conversation::Outcome Conversation::ownRace()
{
    display_.race(raceIndex_);
    std::string reply;
    if (!ask(Msg::Results, tables_.raceAt(raceIndex_), reply)) {
        return failed();
    }
    if (!whole(ResultsWhole(tables_, reply, raceIndex_))) {
        return Outcome::Failed;
    }
    ReadResults(tables_, reply, raceIndex_);
    std::vector<HandicapRow> rows;
    for (const CompetitorRow& row : tables_.rows) {
        rows.push_back(row.calc);
    }
    const HandicapOutcome outcome = mode_ == "NHC1" ? CalculateNewRatings(rows, parameters_) : HandicapOutcome{};
    if (!outcome.note.empty()) {
        display_.trace(outcome.note);
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        tables_.rows[k].calc = rows[k];
        if (rows[k].n == 0) {
            tables_.rows[k].calc.n = rows[k].r;
        }
    }
    return Outcome::Finished;
}

bool Conversation::sendLines(const std::vector<std::string>& lines)
{
    std::string reply;
    for (const std::string& line : lines) {
        if (!ask(Msg::EntryRecord, line, reply)) {
            return false;
        }
    }
    return true;
}

// The new ratings of this race become the next race's ratings; after the last sailed race they are
// also the competitors' new ratings.
bool Conversation::sendRatings()
{
    const std::string nextRace = tables_.raceAt(raceIndex_ + 1);
    std::string reply;
    // Without a next race there is nowhere to store them (endOfRace warns).
    for (const CompetitorRow& row : tables_.rows) {
        if (nextRace.empty()) {
            break;
        }
        const std::string line =
            helperlink::RecordMessage("rrat", RatingText(row.calc.n), " " + std::to_string(row.handle), nextRace);
        if (!ask(Msg::EntryRecord, line, reply)) {
            return false;
        }
    }
    if (raceIndex_ == tables_.lastSailed) {
        for (const CompetitorRow& row : tables_.rows) {
            const std::string line = helperlink::RecordMessage("compnewrating", RatingText(row.calc.n),
                                                               " " + std::to_string(row.handle), " 0");
            if (!ask(Msg::EntryRecord, line, reply)) {
                return false;
            }
        }
    }
    return true;
}

Conversation::Outcome Conversation::endOfRace()
{
    if (workbookMode_) {
        return endOfWorkbookRace();
    }
    if (!sendRatings()) {
        return failed();
    }
    // The new ratings are stored on the next race, so an unsailed race must follow the last sailed
    // one.
    if (tables_.raceCount < raceIndex_ + 1) {
        display_.message("Only " + std::to_string(tables_.raceCount) + " races in Series unable to set Ratings for " +
                             std::to_string(raceIndex_ + 1) + "\r\nPlease add a blank race",
                         "Keelmark Warning");
        return Outcome::Stopped;
    }
    if (raceIndex_ < tables_.lastSailed) {
        ++raceIndex_;
    } else {
        allDone_ = true;
    }
    return Outcome::Finished;
}

Conversation::Outcome Conversation::endOfWorkbookRace()
{
    if (!workbook_) {
        return Outcome::Stopped;
    }
    // The new ratings are stored on the next race, unless the sheet takes the series in one step.
    if (tables_.raceCount < raceIndex_ + 1 && !workbook_->hasDart()) {
        display_.message("Only " + std::to_string(tables_.raceCount) + " races in Series unable to set Ratings for " +
                             std::to_string(raceIndex_ + 1) + "\r\nPlease add a blank race",
                         "Keelmark Warning");
        return Outcome::Stopped;
    }
    // A sheet that could not be read whole sends nothing: no half of a race's ratings, no rescore
    // on them and no next race. A spreadsheet that has stopped ends the run.
    const auto answers = workbook_->readBack(tables_, raceIndex_);
    if (!answers) {
        return sheetUnread();
    }
    if (!sendLines(*answers)) {
        return failed();
    }
    if (raceIndex_ < tables_.lastSailed) {
        ++raceIndex_;
    } else {
        allDone_ = true;
    }
    std::string reply;
    if (!ask(Msg::Rescore, "", reply)) {
        return failed();
    }
    if (allDone_ && workbook_->hasRanks()) {
        const auto ranks = workbook_->ranks();
        if (!ranks) {
            return sheetUnread();
        }
        if (!sendLines(*ranks)) {
            return failed();
        }
    }
    return Outcome::Finished;
}

// The sheet's answers could not be read (the user was told): the helper waits, unless the
// spreadsheet has stopped, which ends the run.
Conversation::Outcome Conversation::sheetUnread()
{
    if (!workbook_->stopped()) {
        return Outcome::Stopped;
    }
    workbook_.reset();
    return Outcome::Failed;
}

Conversation::Outcome Conversation::endOfFleet()
{
    if (workbook_) {
        workbook_->close();
        workbook_.reset();
    }
    // The next fleet is that of the first competitor in the handle list whose fleet has had no
    // pass: a blank fleet is a fleet of its own, worked once wherever it stands, and so is a fleet
    // whose competitors stand apart. A list without a fleet field was worked whole in one pass.
    fleetsWorked_.push_back(fleet_);
    const auto worked = [this](const std::string& fleet) {
        return std::find(fleetsWorked_.begin(), fleetsWorked_.end(), fleet) != fleetsWorked_.end();
    };
    while (fleetPosition_ < tables_.fleets.size() && worked(tables_.fleets[fleetPosition_])) {
        ++fleetPosition_;
    }
    if (fleetField_ && fleetPosition_ < tables_.fleets.size()) {
        display_.trace("KMH FleetUse - " + tables_.fleets[fleetPosition_]);
        runMode_ = 0; // each fleet starts stepping race by race again
        return fleetPass();
    }
    std::string reply;
    if (!workbookMode_ && !ask(Msg::Rescore, "", reply)) {
        return failed();
    }
    display_.trace("KMHelper Closing"); // the dialog tells the main program as it closes
    return Outcome::Finished;
}

Conversation::Outcome Conversation::checkSpreadsheet()
{
    if (!workbook_ || !workbook_->stoppedWhileShown(raceIndex_)) {
        return Outcome::Stopped;
    }
    workbook_.reset();
    return Outcome::Failed;
}

Conversation::Outcome Conversation::next()
{
    runMode_ = 0;
    return allDone_ ? Outcome::Stopped : races(workbookMode_);
}

Conversation::Outcome Conversation::last()
{
    runMode_ = 1;
    return allDone_ ? Outcome::Stopped : races(workbookMode_);
}

Conversation::Outcome Conversation::updateAll()
{
    runMode_ = 2;
    return allDone_ ? endOfFleet() : races(workbookMode_);
}

} // namespace kmhelper
