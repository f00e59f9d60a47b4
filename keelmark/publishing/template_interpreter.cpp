// One publishing run: the template is walked once into the run's HTMLQ (ordinary lines with their
// variables filled in, command lines handed to the page writers they name), then the destination
// window and the publish runner deliver the page; Back in the destination window walks the
// template again.
#include "keelmark/publishing/template_interpreter.h"

#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/publishing/flight_page.h"
#include "keelmark/publishing/list_pages.h"
#include "keelmark/publishing/nations_trophy_window.h"
#include "keelmark/publishing/nations_window.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_steps.h"
#include "keelmark/publishing/results_site_wizard.h"
#include "keelmark/publishing/team_rankings_window.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/publishing/xrr_window.h"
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

// A page writer named by a template command, and what its page marks in the run.
struct PageWriter {
    std::string_view command;
    // The writer, giving its window's response, or null while this program has none for that
    // page: the page then goes without it (and no window can be cancelled), but its marks still
    // tell the runner which page it is.
    std::int32_t (*writer)(PublishRun&);
    void (*mark)(PublishRun&);
};

std::int32_t WriteResultsPage(PublishRun& run)
{
    return CurrentPublishSteps().resultsPage(run);
}

template <NationTable table> std::int32_t WriteNationTable(PublishRun& run)
{
    return WinPublishNations(table, run);
}

constexpr PageWriter kPageWriters[] = {
    {"`html.resultswiz", WriteResultsPage, [](PublishRun& r) { r.formResults = true; }},
    // The nation standings, placings, results and leaderboard wizard (modes 1 to 4).
    {"`html.natstandingswiz", WriteNationTable<NationTable::Standings>, [](PublishRun& r) { r.formResults = true; }},
    {"`html.natplacingswiz", WriteNationTable<NationTable::Placings>, [](PublishRun& r) { r.formResults = true; }},
    {"`html.natresultswiz", WriteNationTable<NationTable::Results>, [](PublishRun& r) { r.formResults = true; }},
    {"`html.natleaderboardwiz", WriteNationTable<NationTable::Leaderboard>,
     [](PublishRun& r) { r.formResults = true; }},
    {"`html.flightwiz", FlightWiz, [](PublishRun& r) { r.formFlights = true; }},
    // The competitor lists and the printable forms.
    {"`html.competitorwiz", [](PublishRun& r) { return CompetitorListWiz(r, "entry"); },
     [](PublishRun& r) { r.formCompetitors = true; }},
    {"`html.populatedonoffwiz", [](PublishRun& r) { return CompetitorListWiz(r, "poponoff"); },
     [](PublishRun& r) { r.formPopulatedOnOff = true; }},
    {"`html.onoffwiz", [](PublishRun& r) { return FormSheetWiz(r, "onoff"); },
     [](PublishRun& r) { r.formOnOffSheet = true; }},
    {"`html.retirementwiz", [](PublishRun& r) { return FormSheetWiz(r, "decret"); },
     [](PublishRun& r) { r.formRetirements = true; }},
    {"`html.altpenaltywiz", [](PublishRun& r) { return FormSheetWiz(r, "decalt"); },
     [](PublishRun& r) { r.formAltPenalties = true; }},
    {"`html.paperwiz", [](PublishRun& r) { return FormSheetWiz(r, "notice"); },
     [](PublishRun& r) { r.formNoticePaper = true; }},
    // The Nations Trophy table, the XRR results document, the results-site submission (which is
    // delivered without the destination window) and the team rankings.
    {"`html.youthwiz", WinSaveVolvoToHTML, [](PublishRun&) {}},
    {"`html.isafwiz", WinSaveISAFToHTML, [](PublishRun& r) { r.xrrPage = true; }},
    {"`html.sailracerwiz", WinSaveVedovivarToHTML, [](PublishRun& r) { r.destinationWanted = false; }},
    {"`html.teamwiz", WinSaveTeamToHTML, [](PublishRun&) {}},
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
void RestoreSavedBurgees(const PublishRun& run)
{
    if (!run.savedVenueBurgee.empty()) {
        km::series::SER.servenueburgee = run.savedVenueBurgee;
    }
    if (!run.savedEventBurgee.empty()) {
        km::series::SER.sereventburgee = run.savedEventBurgee;
    }
}

// Runs a page writer; false when its window was cancelled.
bool RunPageWriter(PublishRun& run, const PageWriter& w)
{
    if (w.writer != nullptr && w.writer(run) == kResponseCancelled) {
        RestoreSavedBurgees(run);
        return false;
    }
    w.mark(run);
    return true;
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

// Walks the template into the run's HTMLQ. False when the run ends here (no template, a cancelled
// writer).
bool TemplatePass(PublishRun& run, std::string_view templateFile, long chosenRow)
{
    run.HTMLQ.clear();
    run.filledLines.clear();
    const std::string file = TemplateOfRun(templateFile, chosenRow);
    if (file.empty()) {
        return false;
    }
    std::vector<std::string> lines;
    ReadTemplateFile(lines, file);
    run.clearFormFlags();
    bool output = true;
    for (const std::string& line : lines) {
        if (HasCommand(line, "`html.start")) {
            output = true;
        } else if (HasCommand(line, "`html.stop")) {
            output = false;
        } else if (!output || HasCommand(line, "`template.")) {
            // dropped: switched off, or a menu header line
        } else if (HasCommand(line, "`html.textQ")) {
            for (const std::string_view prepared : run.TEXTQ) {
                AddHtmlLine(run, prepared);
            }
            run.TEXTQ.clear();
        } else if (HasCommand(line, "`string.set") || HasCommand(line, "`class.set")) {
            sv::AddTemplateString(line);
        } else if (const PageWriter* writer = PageWriterOf(line)) {
            if (!RunPageWriter(run, *writer)) {
                return false;
            }
        } else if (HasCommand(line, "`html.style") || HasCommand(line, "`html.javascript")) {
            AddHtmlLine(run, line); // the runner puts the chosen style or scripts in its place
        } else if (line.find('`') != std::string::npos) {
            AddFilledLine(run, line);
        } else {
            AddHtmlLine(run, line);
        }
    }
    return true;
}

// ---- Delivery -----------------------------------------------------------------------------------

// The file name the destination window proposes when no page writer named one: the last one used
// for such pages, else one beside the series file.
void ProposeFileName(PublishRun& run)
{
    if (!sv::IsBlank(run.PublishFile)) {
        return;
    }
    run.PublishFile = sv::GetSetting("paths", "adhoc", "");
    run.fileFromAdhoc = true;
    if (sv::IsBlank(run.PublishFile)) {
        std::string path;
        DefaultPublishFile(run, "", path);
    }
}

enum class DestinationOutcome { End, Back };

// Shows the destination window and runs the publish runner as the user asks, until the user is done
// (or goes back to run the template again).
DestinationOutcome DestinationLoop(PublishRun& run)
{
    const PublishSteps& steps = CurrentPublishSteps();
    for (;;) {
        run.preview = false;
        const std::int32_t response = steps.destinationWindow(run);
        if (response == kResponseCancelled) {
            return DestinationOutcome::End;
        }
        if (response == kResponseBack) {
            return DestinationOutcome::Back;
        }
        if (steps.runner(run) != 0) {
            return DestinationOutcome::End; // the runner has told the user
        }
        if (response != kResponsePublishAgain && !run.preview) {
            return DestinationOutcome::End;
        }
    }
}

} // namespace

void PublishFromTemplate(std::string_view templateFile, long chosenRow)
{
    sv::GSTR.clear();
    km::scoring::CarryRatingsForward();
    km::scoring::CopyAliasResults(0);
    PublishRun run;
    // Back in the destination window walks the template again, page writers' windows included; the
    // template strings, the file name and the title stay as the last pass left them.
    do {
        if (!TemplatePass(run, templateFile, chosenRow)) {
            return;
        }
        if (!run.destinationWanted) {
            run.preview = true;
            static_cast<void>(CurrentPublishSteps().runner(run)); // it reports its own failures
            return;
        }
        ProposeFileName(run);
    } while (DestinationLoop(run) == DestinationOutcome::Back);
}

} // namespace km::publishing
