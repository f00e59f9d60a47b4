#pragma once

// The routines of the sail-number wizard's window (WinSailNoTool), shared by its files: the window's
// own fields, the opening and the remembered choices, SailNoToolStep that lays out and evaluates the
// page shown, and recording a result.

#include <cstdint>
#include <string>

#include "keelmark/editing/sail_number_matching.h"
#include "keelmark/services/uq.h"
#include "platform/ui/window.h"

namespace km::editing {

// The pages of the wizard's sheet.
inline constexpr int kRacePage = 1;
inline constexpr int kSailNoPage = 2;
inline constexpr int kResultPage = 3;

// The Next that the wizard posts to itself (skip flag, a trailing "+").
inline constexpr int kPostedNext = 2105;

// The result being built on the result page (RESQ:RESTYPE kinds).
struct BuiltResult {
    std::int32_t type = 1; // 1 place, 2 elapsed, 3 code, 4 start and finish times
    std::string place;
    std::string code;
    std::string startTime;
    std::string finishTime;
    std::string elapsed;
};

struct SailNoToolFields {
    int returnValue = 1;         // 1 stop, 0 open again (a result was recorded)
    std::int32_t race = 0;       // the race whose rank is ?RACENO; 0 none
    std::int32_t competitor = 0; // the chosen competitor; 0 none
    bool autoAdvance = false;    // a trailing "+": record without a further key
    bool nextPosted = false;     // a posted Next waits in the queue
    int clickedRow = 0;          // the row of ?SQ the user picked; 0 none
    std::string createRaceCaption;
    km::services::UQ fields; // the competitor-field columns
    km::services::UQ codes;
    SailNoIndex index;
    bool indexStale = true; // read the competitors again at the next sail-number step
    SailNoMatch match;
    BuiltResult result;
};

// ---- Opening and the remembered choices (section "Remember")
void LoadSailNoToolSettings(platform::ui::Window& w, SailNoToolFields& d);
void StoreSailNoToolSettings(const platform::ui::Window& w);

// ---- Laying out and evaluating the page shown
void SailNoToolStep(platform::ui::Window& w, SailNoToolFields& d);
// Shows a page and lays it out; the race page with its number selected, ready to be typed over.
void ShowSailNoPage(platform::ui::Window& w, SailNoToolFields& d, int page);
// The result kind chosen in ?RESULTTYPE (1, 4 or 2) and setting it.
std::int32_t ChosenResultType(const platform::ui::Window& w);
void ChooseResultType(platform::ui::Window& w, std::int32_t type);
// The chosen competitor field's code (SailNo, BowNo...).
std::string ChosenField(const platform::ui::Window& w);
// The cursor to the result typed: the start time first when start and finish times are recorded and
// no start time is known yet.
void FocusResultEntry(platform::ui::Window& w);
// The cursor to the race number, selected so that the race typed replaces the one shown.
void FocusRaceNumber(platform::ui::Window& w);
// Posts a Next unless one waits already.
void PostNext(platform::ui::Window& w, SailNoToolFields& d);

// ---- Moving on
// Next on the sail-number page: the result page, prefilled with what the competitor's start proposes.
void ProposeResult(platform::ui::Window& w, SailNoToolFields& d);
// Finish: stores the result; true when it was recorded (the window then closes).
bool RecordResult(platform::ui::Window& w, SailNoToolFields& d);

} // namespace km::editing
