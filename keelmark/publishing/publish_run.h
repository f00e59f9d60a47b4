#pragma once

// One publishing run: the page being built and what the template pass, the page writers, the
// destination window and the publish runner tell one another about it. The entry that publishes a
// template (PublishFromTemplate) makes one run object and hands it down to every step by reference;
// nothing of a run outlives it, so a new run starts clean without any reset.

#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/page_lines.h"

namespace km::publishing {

// A template line with variables, as the template pass met it: the row of HTMLQ it was given (or,
// when its image source came out empty and it was dropped, the row it would have had), so that the
// line can be filled in again once the values behind its variables change.
struct FilledLine {
    std::size_t row = 0;
    std::string templateLine;
    bool kept = false;
};

struct PublishRun {
    // The lines of the page being published; emptied at the start of every template pass.
    PageLines HTMLQ;
    // Lines a page writer prepares for the template command that copies them into the page.
    PageLines TEXTQ;
    // The template's lines with variables in HTMLQ, in page order.
    std::vector<FilledLine> filledLines;

    // The output file proposed to the destination window, and the page title.
    std::string PublishFile;
    std::string PublishTitle;

    // One flag per kind of page, set when its writer has run; the runner remembers the file name
    // under each form's series option.
    bool formResults = false;
    bool formFlights = false;
    bool formCompetitors = false;
    bool formPopulatedOnOff = false;
    bool formOnOffSheet = false;
    bool formRetirements = false;
    bool formAltPenalties = false;
    bool formNoticePaper = false;

    bool xrrPage = false;          // the page is the XRR results document
    bool destinationWanted = true; // show the destination window after the template pass
    bool preview = false;          // the destination window's Preview: deliver to the browser
    bool fileFromAdhoc = false;    // PublishFile came from the `paths`/`adhoc` setting
    std::string savedVenueBurgee;  // `servenueburgee` before delivery
    std::string savedEventBurgee;  // `sereventburgee` before delivery

    void clearFormFlags();

    // Lines added since the busy pointer last turned (AddHtmlLine turns it at the first line and then
    // once in every kLinesPerSpin).
    int linesSinceSpin = 0;
    static constexpr int kLinesPerSpin = 256;
};

// Turns the busy pointer: AddHtmlLine's rare part, out of line.
void SpinForPageLines();
// Appends a line to the run's page (HTMLQ) and turns the busy pointer now and then. Inline: a page
// writer adds hundreds of thousands of lines.
inline void AddHtmlLine(PublishRun& run, std::string_view line)
{
    run.HTMLQ.add(line);
    // The pointer turns at most a few times a second, so the clock is read once in a stretch of
    // lines rather than at every line.
    if (run.linesSinceSpin == 0) {
        SpinForPageLines();
    }
    run.linesSinceSpin = (run.linesSinceSpin + 1) % PublishRun::kLinesPerSpin;
}

// Gives a page writer's remembered path (`pathVariable`) a default when it is blank (the series
// file's folder, `prefix` and the series name with ".htm") and makes it the run's PublishFile.
void DefaultPublishFile(PublishRun& run, std::string_view prefix, std::string& pathVariable);

} // namespace km::publishing
