// One publishing run: the template is walked once into HTMLQ (ordinary lines with their variables
// filled in, command lines handed to the page writers they name), then the destination window and
// the publish runner deliver the page; Back in the destination window walks the template again.
#include "keelmark/publishing/template_interpreter.h"

#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/publishing/page_queue.h"
#include "keelmark/publishing/publish_steps.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/html.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

namespace sv = km::services;

// The destination window's answers besides 1 (publish) and 2 (cancelled).
constexpr std::int32_t kResponseCancelled = 2;
constexpr std::int32_t kResponseBack = 100;
constexpr std::int32_t kResponsePublishAgain = 101;

// ---- Commands -----------------------------------------------------------------------------------

// A command is a backtick and its word anywhere in a line, compared with case: "HTML.START" is no
// command.
bool HasCommand(std::string_view line, std::string_view command)
{
    return line.find(command) != std::string_view::npos;
}

// A page writer named by a template command, and what its page marks in the run state.
struct PageWriter {
    std::string_view command;
    // The writer, or null while this program has none for that page: the page then goes without
    // it (and no window can be cancelled), but its marks still tell the runner which page it is.
    void (*writer)();
    void (*mark)(PublishRunState&);
};

void WriteResultsPage()
{
    CurrentPublishSteps().resultsPage();
}

constexpr PageWriter kPageWriters[] = {
    {"`html.resultswiz", WriteResultsPage, [](PublishRunState& r) { r.formResults = true; }},
    // The nation standings, placings, results and leaderboard wizard (modes 1 to 4).
    {"`html.natstandingswiz", nullptr, [](PublishRunState& r) { r.formResults = true; }},
    {"`html.natplacingswiz", nullptr, [](PublishRunState& r) { r.formResults = true; }},
    {"`html.natresultswiz", nullptr, [](PublishRunState& r) { r.formResults = true; }},
    {"`html.natleaderboardwiz", nullptr, [](PublishRunState& r) { r.formResults = true; }},
    {"`html.flightwiz", nullptr, [](PublishRunState& r) { r.formFlights = true; }},
    // The competitor list and the printable forms.
    {"`html.competitorwiz", nullptr, [](PublishRunState& r) { r.formCompetitors = true; }},
    {"`html.populatedonoffwiz", nullptr, [](PublishRunState& r) { r.formPopulatedOnOff = true; }},
    {"`html.onoffwiz", nullptr, [](PublishRunState& r) { r.formOnOffSheet = true; }},
    {"`html.retirementwiz", nullptr, [](PublishRunState& r) { r.formRetirements = true; }},
    {"`html.altpenaltywiz", nullptr, [](PublishRunState& r) { r.formAltPenalties = true; }},
    {"`html.paperwiz", nullptr, [](PublishRunState& r) { r.formNoticePaper = true; }},
    // The Nations Trophy table, the XRR results document, the results-site submission (which is
    // delivered without the destination window) and the team rankings.
    {"`html.youthwiz", nullptr, [](PublishRunState&) {}},
    {"`html.isafwiz", nullptr, [](PublishRunState& r) { r.xrrPage = true; }},
    {"`html.sailracerwiz", nullptr, [](PublishRunState& r) { r.destinationWanted = false; }},
    {"`html.teamwiz", nullptr, [](PublishRunState&) {}},
};

const PageWriter* PageWriterOf(std::string_view line)
{
    for (const PageWriter& w : kPageWriters) {
        if (HasCommand(line, w.command)) {
            return &w;
        }
    }
    return nullptr;
}

// A cancelled page writer ends the run: the burgee options go back to the copies that the publish
// runner took while it delivered an earlier page of this run.
void RestoreSavedBurgees()
{
    if (!PublishRun.savedVenueBurgee.empty()) {
        km::series::SER.servenueburgee = PublishRun.savedVenueBurgee;
    }
    if (!PublishRun.savedEventBurgee.empty()) {
        km::series::SER.sereventburgee = PublishRun.savedEventBurgee;
    }
}

// Runs a page writer; false when its window was cancelled.
bool RunPageWriter(const PageWriter& w)
{
    if (w.writer != nullptr) {
        w.writer();
        if (sv::WindowResponse == kResponseCancelled) {
            RestoreSavedBurgees();
            return false;
        }
    }
    w.mark(PublishRun);
    return true;
}

void AppendLine(std::string_view line)
{
    HTMLQ.rec.BUF = line;
    AddHtmlLine();
}

// An image or script tag whose source variable is blank would point at the page itself.
bool HasEmptySource(std::string_view line)
{
    return sv::Lower(line).find("src=\"\"") != std::string::npos;
}

// ---- The template pass --------------------------------------------------------------------------

// The template file of the run: the named one, else the chosen Publish menu row's. Empty (after
// telling the user) when that row does not exist.
std::string TemplateOfRun(std::string_view templateFile, long chosenRow)
{
    if (!sv::IsBlank(templateFile)) {
        return sv::Clip(templateFile);
    }
    if (chosenRow < 1 || !TEMPLATENAMEQ.get(static_cast<std::size_t>(chosenRow))) {
        sv::MyMessage(sv::Translate("Missing template") + " " + std::to_string(chosenRow));
        return {};
    }
    return TEMPLATENAMEQ.rec.FILEPATH;
}

// Walks the template into HTMLQ. False when the run ends here (no template, a cancelled writer).
bool TemplatePass(std::string_view templateFile, long chosenRow)
{
    HTMLQ.clear();
    const std::string file = TemplateOfRun(templateFile, chosenRow);
    if (file.empty()) {
        return false;
    }
    std::vector<std::string> lines;
    ReadTemplateFile(lines, file);
    PublishRun.clearFormFlags();
    bool output = true;
    for (const std::string& line : lines) {
        if (HasCommand(line, "`html.start")) {
            output = true;
        } else if (HasCommand(line, "`html.stop")) {
            output = false;
        } else if (!output || HasCommand(line, "`template.")) {
            // dropped: switched off, or a menu header line
        } else if (HasCommand(line, "`html.textQ")) {
            for (const PageLineRecord& prepared : TEXTQ.rows) {
                AppendLine(prepared.BUF);
            }
            TEXTQ.free();
        } else if (HasCommand(line, "`string.set") || HasCommand(line, "`class.set")) {
            sv::AddTemplateString(line);
        } else if (const PageWriter* writer = PageWriterOf(line)) {
            if (!RunPageWriter(*writer)) {
                return false;
            }
        } else if (HasCommand(line, "`html.style") || HasCommand(line, "`html.javascript")) {
            AppendLine(line);  // the runner puts the chosen style or scripts in its place
        } else if (line.find('`') != std::string::npos) {
            const std::string filled = ExpandTemplateVars(line);
            if (!HasEmptySource(filled)) {
                AppendLine(filled);
            }
        } else {
            AppendLine(line);
        }
    }
    return true;
}

// ---- Delivery -----------------------------------------------------------------------------------

// The file name the destination window proposes when no page writer named one: the last one used
// for such pages, else one beside the series file.
void ProposeFileName()
{
    if (!sv::IsBlank(PublishFile)) {
        return;
    }
    PublishFile = sv::GetSetting("paths", "adhoc", "");
    PublishRun.fileFromAdhoc = true;
    if (sv::IsBlank(PublishFile)) {
        std::string path;
        DefaultPublishFile("", path);
    }
}

enum class DestinationOutcome { End, Back };

// Shows the destination window and runs the publish runner as the user asks, until the user is done
// (or goes back to run the template again).
DestinationOutcome DestinationLoop()
{
    const PublishSteps& steps = CurrentPublishSteps();
    for (;;) {
        PublishRun.preview = false;
        steps.destinationWindow();
        const std::int32_t response = sv::WindowResponse;
        if (response == kResponseCancelled) {
            return DestinationOutcome::End;
        }
        if (response == kResponseBack) {
            return DestinationOutcome::Back;
        }
        if (steps.runner() != 0) {
            return DestinationOutcome::End;  // the runner has told the user
        }
        if (response != kResponsePublishAgain && !PublishRun.preview) {
            return DestinationOutcome::End;
        }
    }
}

}  // namespace

void PublishFromTemplate(std::string_view templateFile, long chosenRow)
{
    sv::GSTR.clear();
    km::scoring::CarryRatingsForward();
    km::scoring::CopyAliasResults(0);
    PublishFile.clear();
    PublishTitle.clear();
    PublishRun = PublishRunState{};
    // Back in the destination window walks the template again, page writers' windows included; the
    // template strings, the file name and the title stay as the last pass left them.
    do {
        if (!TemplatePass(templateFile, chosenRow)) {
            return;
        }
        if (!PublishRun.destinationWanted) {
            PublishRun.preview = true;
            static_cast<void>(CurrentPublishSteps().runner());  // it reports its own failures
            return;
        }
        ProposeFileName();
    } while (DestinationLoop() == DestinationOutcome::Back);
}

}  // namespace km::publishing
