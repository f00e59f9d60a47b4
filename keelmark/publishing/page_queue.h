#pragma once

#include <string>
#include <string_view>

#include "keelmark/services/uq.h"

namespace km::publishing {

// ---- The page being published -----------------------------------------------------------------

// One line of a page (at most 1000 characters when written).
struct PageLineRecord {
    std::string BUF;  // 1000
};
struct PageLineTable : km::services::RecordList<PageLineRecord> {};

// The lines of the page being published; emptied at the start of every template pass. Page writers
// fill HTMLQ.rec.BUF and call AddHtmlLine.
extern PageLineTable HTMLQ;
// Lines a page writer prepares for the template command that copies them into the page.
extern PageLineTable TEXTQ;

// Appends the line buffer (HTMLQ.rec.BUF) to HTMLQ, turns the busy pointer once and clears the
// buffer.
void AddHtmlLine();

// The output file proposed to the destination window, and the page title; both blank at the start
// of every run.
extern std::string PublishFile;
extern std::string PublishTitle;

// Gives a page writer's remembered path (`pathVariable`) a default when it is blank (the series
// file's folder, `prefix` and the series name with ".htm") and copies it into PublishFile.
void DefaultPublishFile(std::string_view prefix, std::string& pathVariable);

// ---- The state of one publishing run ----------------------------------------------------------

// What the template interpreter, the destination window and the publish runner share during one
// run.
struct PublishRunState {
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

    bool xrrPage = false;            // the page is the XRR results document
    bool destinationWanted = true;   // show the destination window after the template pass
    bool preview = false;            // the destination window's Preview: deliver to the browser
    bool fileFromAdhoc = false;      // PublishFile came from the `paths`/`adhoc` setting
    std::string savedVenueBurgee;    // `servenueburgee` before delivery
    std::string savedEventBurgee;    // `sereventburgee` before delivery

    void clearFormFlags();
};
extern PublishRunState PublishRun;

// Back to the state at program start: empty queues, blank names, a fresh run state.
void ResetPageQueue();

}  // namespace km::publishing
