// SailNoToolStep: lays out the page of the sail-number wizard that is shown and works out what it
// holds: the race chosen, the boat the typed text names, the result as typed. It runs after every
// change that matters, each keystroke included.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keelmark/editing/sail_number_index.h"
#include "keelmark/editing/sail_number_times.h"
#include "keelmark/editing/sail_number_wizard_window.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/typed_times.h"
#include "platform/ui/dialogs.h"

namespace km::editing {

namespace se = km::series;
namespace sv = km::services;
using km::services::Translate;
using platform::ui::Window;

namespace {

constexpr const char* kTick = ":/images/tick.png";
constexpr const char* kCross = ":/images/cross.png";

// ?RESULTTYPE's radios in order and the kinds they stand for.
constexpr std::array<std::int32_t, 3> kResultTypeOfRadio{se::kResPlace, se::kResFinish, se::kResElapsed};

// Unhides GO on each call, because other branches of the step hide it. Callers pass the
// untranslated text.
void ShowGo(Window& w, const char* icon, const std::string& text)
{
    w.setHidden("GO", false);
    w.setImage("GO", icon);
    w.setText("GO", Translate(text));
}

void SetButtons(Window& w, const std::string& next, const std::string& back)
{
    w.setText("NEXT", Translate(next));
    w.setText("BACK", Translate(back));
}

void ShowResolve(Window& w, bool show)
{
    w.setHidden("RESOLVE", !show);
    w.setHidden("RESOLVEPR", !show);
}

// The race whose rank is ?RACENO becomes the current race record.
void LookUpRace(const Window& w, SailNoToolFields& d)
{
    // Cleared first, so a number that is no race's rank leaves 0. GetRace is not called in that
    // case, so d.race must be tested before the current race record is read.
    d.race = 0;
    const int rank = w.value("RACENO");
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        if (se::RACQ.at(i).RANK == rank) {
            d.race = se::RACQ.at(i).HANDLE;
            se::GetRace(d.race);
            return;
        }
    }
}

// A result row counts only when its kind is above kResNone, so rows without a recorded result do
// not make a race look started.
bool RaceHasResults(std::int32_t race)
{
    for (long i = 1; i <= se::RESQ.records(); ++i) {
        const se::ResRecord& res = se::RESQ.at(i);
        if (res.RACHANDLE == race && res.RESTYPE > se::kResNone) {
            return true;
        }
    }
    return false;
}

void StepRacePage(Window& w, SailNoToolFields& d)
{
    SetButtons(w, "&Next", "C&ancel");
    const auto races = static_cast<int>(se::RACQ.records());
    const int rank = w.value("RACENO");
    // The d.race test also catches a number within the count that no race has as its rank. With 5
    // races, typing 9 or 0 puts 6 in the box and offers to create race 6.
    if (rank < 1 || rank > races || d.race == 0) {
        // Beyond the races: offer to create the next one.
        w.setValue("RACENO", races + 1);
        w.setHidden("EDITRACE", true);
        w.setHidden("CREATERACE", false);
        w.setText("CREATERACE", d.createRaceCaption + " " + std::to_string(races + 1));
        for (const char* text : {"RACESUMMARYSTR", "SHORTRACESTR"}) {
            w.setText(text, "");
        }
        w.setHidden("GO", true);
        // Next() runs this step again and then looks at whether NEXT is enabled, so this is what
        // keeps the wizard from leaving the page without a race.
        w.setEnabled("NEXT", false);
        return;
    }
    ShowGo(w, kTick, "Press Enter or click Next to proceed");
    w.setEnabled("NEXT", true);
    w.setHidden("EDITRACE", false);
    w.setHidden("CREATERACE", true);
    // A race with a date and results shows the date, " - " and the marker. With only one of the
    // two, that one stands alone, without the dash.
    std::string summary = RaceHasResults(d.race) ? Translate("(Adding more finishes)") : std::string();
    if (const std::string date = sv::Clip(se::RACQ.rec.DATE.str()); !sv::IsBlank(date)) {
        summary = sv::IsBlank(summary) ? date : date + " - " + summary;
    }
    w.setText("RACESUMMARYSTR", summary);
    w.setText("SHORTRACESTR", sv::IsBlank(se::RACQ.rec.NAME.str()) ? std::string() : se::RaceLabel());
}

void ShowCandidates(Window& w, const SailNoToolFields& d, const std::string& heading)
{
    w.setListFormat("SQ", "60L(2)|M~" + ChosenField(w) + "~@s20@400L(2)|M~" + heading + "~@s100@");
    std::vector<platform::ui::ListRow> rows;
    rows.reserve(d.match.size());
    // The rows follow the order of d.match, so list row n is candidate n - 1. The row number kept
    // in d.clickedRow depends on that order.
    for (std::size_t i = 0; i < d.match.size(); ++i) {
        const SailNoCandidate c = CandidateOf(d.index, d.match, i);
        rows.push_back(platform::ui::ListRow{{c.SAILNO, c.STR}});
    }
    w.setListRows("SQ", rows);
    // Selected after the rows are replaced, so the row the user picked stays marked when the list
    // is filled again.
    w.select("SQ", d.clickedRow);
}

void ChooseCandidate(Window& w, SailNoToolFields& d, std::size_t i, const std::string& between,
                     const std::string& closing)
{
    // `i` is a position in d.match, not in the index. The handle found through it becomes
    // d.competitor, the boat that the result page works for.
    const SailNoCandidate c = CandidateOf(d.index, d.match, i);
    d.competitor = c.HANDLE;
    ShowGo(w, kTick, "Press Enter or click Next to proceed");
    w.setEnabled("NEXT", true);
    w.setText("COMPSTRING", c.SAILNO + between + c.STR + closing);
}

// Nothing can be recorded until the typed text, the resolve text or a click names one boat.
void ChooseNoOne(Window& w, SailNoToolFields& d)
{
    d.competitor = 0;
    // Also cancels a trailing "+". StepSailNoPage tests the flag after its switch, and an
    // uncancelled one would post a Next with no boat chosen.
    d.autoAdvance = false;
    w.setEnabled("NEXT", false);
}

void StepSailNoPage(Window& w, SailNoToolFields& d)
{
    w.setText("SAILNOPR", ChosenField(w));
    SetButtons(w, "&Next", "B&ack");
    const std::string typed = w.text("SAILNO");
    if (sv::IsBlank(typed)) {
        // Match, competitor and auto-advance are emptied together, so nothing of the previous boat
        // remains once the box is cleared. The index is left alone, and a stale one is rebuilt
        // only when something is typed.
        d.match = {};
        d.competitor = 0;
        d.autoAdvance = false;
        ShowCandidates(w, d, Translate("No possibilities"));
        w.setText("COMPSTRING", "");
        w.setEnabled("NEXT", false);
        w.setHidden("GO", true);
        ShowResolve(w, false);
        return;
    }
    const TypedSailNo t = ReadTypedSailNo(typed);
    d.autoAdvance = t.autoAdvance;
    // This step runs at each keystroke, so the index is kept between runs. It holds the race,
    // field and matching options as they were when it was built. Code that needs them read again
    // must set indexStale, as Next on the race page and NewCompetitor do.
    if (d.indexStale) {
        const SailNoMatching how{w.checked("MATCHTAIL"), w.value("MATCHINGTAILS"), w.checked("IGNOREALPHA")};
        d.index = BuildSailNoIndex(d.race, ChosenField(w), how);
        d.indexStale = false;
    }
    const std::string resolve = w.text("RESOLVE");
    // Unlike the matching options, these two boxes are read at each step and passed to the match,
    // so changing them takes effect without a new index.
    const SailNoFilter filter{w.checked("INCLUDEEXCLUDED"), w.checked("HIDECOMPETITORSWITHRESULTS")};
    d.match = MatchSailNumbers(d.index, t.text, resolve, filter);
    // The cursor moves only if it is still in the sail-number box. A step started from the list or
    // another box would otherwise have its focus taken away.
    if (d.match.star && w.focused() == "SAILNO") {
        w.focus("RESOLVE");
    }
    ShowResolve(w, d.match.resolveShown);
    // Text still standing in a hidden RESOLVE box must not appear in the messages, so it counts
    // only while the box is shown.
    const bool resolving = !sv::IsBlank(resolve) && d.match.resolveShown;
    const SailNoChoice choice = ChooseSailNoCandidate(d.index, d.match, t.text, d.clickedRow);
    switch (choice.outcome) {
    case SailNoOutcome::Unique:
    case SailNoOutcome::Exact:
        // The beep tells that the text typed so far already singles out a boat. An exact hit stays
        // silent, and so does a "+", which moves on by itself.
        if (choice.outcome == SailNoOutcome::Unique && !d.autoAdvance) {
            platform::ui::Beep();
        }
        ChooseCandidate(w, d, choice.candidate, " (", ")");
        ShowCandidates(w, d, " " + Translate("** UNIQUE **"));
        break;
    // A picked row decides between several candidates. Editing the sail number or the resolve text
    // sets clickedRow back to 0, so a pick does not outlast the list it was made in.
    case SailNoOutcome::Clicked:
        ChooseCandidate(w, d, choice.candidate, " - ", "");
        ShowCandidates(w, d, Translate("1 selected"));
        break;
    case SailNoOutcome::Ambiguous:
        ChooseNoOne(w, d);
        ShowGo(w, kCross, "Resolve the ambiguity before proceeding");
        w.setText("COMPSTRING",
                  resolving ? Translate("Ambiguous for") + " " + sv::Clip(resolve) : Translate("Ambiguous"));
        ShowCandidates(w, d, std::to_string(d.match.size()) + " " + Translate("possibilities"));
        break;
    case SailNoOutcome::None:
        ChooseNoOne(w, d);
        w.setHidden("GO", true);
        w.setText("COMPSTRING", resolving ? Translate("No match for") + " " + sv::Clip(resolve) : Translate("Unknown"));
        ShowCandidates(w, d, Translate("No possibilities"));
        break;
    }
    // The flag is still set here only if one boat was chosen, since ChooseNoOne clears it. It is
    // left on so that StepResultPage can use it as well.
    if (d.autoAdvance) {
        PostNext(w, d);
    }
}

bool HasDigit(std::string_view text)
{
    return text.find_first_of("0123456789") != std::string_view::npos;
}

bool IsListedCode(const SailNoToolFields& d, const std::string& text)
{
    return std::any_of(d.codes.rows.begin(), d.codes.rows.end(),
                       [&text](const sv::UQRecord& row) { return sv::SameText(row.STR, text); });
}

// A text with a letter is a code (DNF, DPI1), except where a time is typed: there a text that also
// holds a digit and is none of the series' codes is a time typed wrong ("13:1o:55"), which Finish
// refuses rather than record it as a code.
bool IsCodeText(const SailNoToolFields& d, std::int32_t type, const std::string& typed)
{
    if (!sv::HasLetter(typed)) {
        return false;
    }
    // "DNF" has no digit and is a code for each result kind. "DPI1" is a code at once where a
    // place is typed, but with elapsed or finish times only if the series lists it.
    if (type == se::kResPlace || !HasDigit(typed)) {
        return true;
    }
    return IsListedCode(d, sv::Trimmed(typed));
}

// What the typed result is understood as, for ?RESSTR; the result being built is left in d.result.
std::string UnderstandResult(SailNoToolFields& d, std::int32_t type, const std::string& typed, const std::string& start,
                             bool& lapsShown)
{
    BuiltResult& r = d.result;
    // Started afresh at each step, so nothing of an earlier text survives: after "DNF" is changed
    // to "5", the code is empty again.
    r = BuiltResult{};
    r.type = type;
    lapsShown = false;
    if (sv::IsBlank(typed)) {
        lapsShown = type != se::kResPlace;
        return {};
    }
    if (IsCodeText(d, type, typed)) {
        r.type = se::kResCode;
        r.code = sv::Trimmed(typed);
        return Translate("Looks like a code");
    }
    switch (type) {
    case se::kResFinish: {
        lapsShown = true;
        // Without a start time only the kind is set in the result. StepResultPage keeps Finish
        // disabled under the same condition, so this half-built result cannot be saved from there.
        if (sv::IsBlank(start)) {
            return {};
        }
        r.startTime = start;
        r.finishTime = typed;
        // Times that do not read are refused at Finish; until then no elapsed time is shown.
        if (!sv::IsTypedTimeReadable(sv::TimeKind::Start, start) ||
            !sv::IsTypedTimeReadable(sv::TimeKind::Finish, typed)) {
            return {};
        }
        // The finish is laid out before subtracting, so 1030 is measured as 10:30:00, while
        // r.finishTime keeps the text as typed.
        r.elapsed = sv::ElapsedBetween(FinishFromTyped(typed).text, start);
        return Translate("Elapsed time is") + " " + r.elapsed;
    }
    case se::kResElapsed:
        lapsShown = true;
        // Kept as typed: no layout or range check happens here, so a text such as 12:75 is still
        // announced as an elapsed time at this point.
        r.elapsed = typed;
        return Translate("Elapsed time");
    default:
        r.place = typed;
        return Translate("Place");
    }
}

void StepResultPage(Window& w, SailNoToolFields& d)
{
    std::int32_t type = ChosenResultType(w);
    // ChosenResultType gives 0 when no radio is set. The radio is then set too, because ClockTick
    // and FocusResultEntry read the kind from the window and must see the same one.
    if (type != se::kResPlace && type != se::kResElapsed && type != se::kResFinish) {
        type = se::kResPlace;
        ChooseResultType(w, type);
    }
    SetButtons(w, "Fi&nish", "B&ack");
    const std::string typed = sv::Clip(w.text("FINISHTIME"));
    const std::string start = sv::Clip(w.text("STARTTIME"));
    // Tests only that the needed texts are present, not that they can be read, so Finish can be
    // enabled for a time that it then refuses.
    const bool ready = !sv::IsBlank(typed) && (type != se::kResFinish || !sv::IsBlank(start));
    if (ready) {
        ShowGo(w, kTick, "Press Enter or click Finish to save this result");
    } else {
        w.setHidden("GO", true);
    }
    w.setEnabled("NEXT", ready);
    w.setHidden("STARTTIME", type != se::kResFinish);
    w.setHidden("STARTTIMEPR", type != se::kResFinish);
    w.setText("FINISHTIMEPR", Translate(type == se::kResFinish    ? "Finish time or c&ode"
                                        : type == se::kResElapsed ? "Elapsed time or c&ode"
                                                                  : "Pl&ace or code"));
    bool lapsShown = false;
    // Must run before the LAPS lines below, because it sets lapsShown. It also fills d.result as a
    // side effect.
    w.setText("RESSTR", UnderstandResult(d, type, typed, start, lapsShown));
    w.setHidden("LAPS", !lapsShown);
    w.setHidden("LAPSPR", !lapsShown);
    // 123+ records boat 123 at the proposed place without a further key.
    if (d.autoAdvance && ready && type == se::kResPlace) {
        PostNext(w, d);
    }
    // Cleared whether or not it was used. Left on, it would make a later keystroke on this page
    // save the result.
    d.autoAdvance = false;
}

} // namespace

std::int32_t ChosenResultType(const Window& w)
{
    const int radio = w.value("RESULTTYPE");
    // Radio 1 is place, 2 finish and 3 elapsed. Any other value gives 0, which also keeps the
    // array index within range.
    return radio >= 1 && radio <= 3 ? kResultTypeOfRadio[static_cast<std::size_t>(radio - 1)] : 0;
}

void ChooseResultType(Window& w, std::int32_t type)
{
    for (std::size_t i = 0; i < kResultTypeOfRadio.size(); ++i) {
        if (kResultTypeOfRadio[i] == type) {
            w.setValue("RESULTTYPE", static_cast<int>(i) + 1);
            return;
        }
    }
    // Reached for a kind that has no radio of its own, such as a code, which falls back to place.
    w.setValue("RESULTTYPE", 1);
}

std::string ChosenField(const Window& w)
{
    return w.text("FIELD");
}

void FocusResultEntry(Window& w)
{
    const char* entry =
        ChosenResultType(w) == se::kResFinish && sv::IsBlank(w.text("STARTTIME")) ? "STARTTIME" : "FINISHTIME";
    // Selected, so that a place typed replaces the one proposed.
    w.focus(entry);
    w.selectText(entry);
}

void FocusRaceNumber(Window& w)
{
    w.focus("RACENO");
    w.selectText("RACENO");
}

void PostNext(Window& w, SailNoToolFields& d)
{
    // Several steps can run before the posted event is handled. Without the flag each could post a
    // Next, and the second would act on the page that the first had just opened. The event loop
    // clears the flag before it calls Next.
    if (!d.nextPosted) {
        d.nextPosted = true;
        w.post(kPostedNext);
    }
}

void SailNoToolStep(Window& w, SailNoToolFields& d)
{
    // Must come first, as the label and the pages read d.race and the current race record. Looking
    // the race up at each step also notices one deleted meanwhile: d.race becomes 0, and Next
    // returns to the race page.
    LookUpRace(w, d);
    // Every page names the race its results go into.
    w.setText("SELECTEDRACESTR", d.race == 0 ? std::string() : se::RaceLabel());
    w.setEnabled("MATCHINGTAILS", w.checked("MATCHTAIL"));
    w.setEnabled("MATCHINGTAILSPR", w.checked("MATCHTAIL"));
    switch (w.value("SHEET")) {
    case kRacePage:
        StepRacePage(w, d);
        break;
    case kSailNoPage:
        StepSailNoPage(w, d);
        break;
    case kResultPage:
        StepResultPage(w, d);
        break;
    default:
        break;
    }
}

void ShowSailNoPage(Window& w, SailNoToolFields& d, int page)
{
    // Set before the step runs, because SailNoToolStep chooses the page to lay out from SHEET.
    w.setValue("SHEET", page);
    // Down jumps from the sail number into the list of candidates; Enter on the race page goes on
    // with the race as typed, though Next was disabled for the number shown before.
    for (const auto& [key, alerted] : {std::pair{platform::ui::Key::Down, page == kSailNoPage},
                                       std::pair{platform::ui::Key::Enter, page == kRacePage}}) {
        if (alerted) {
            w.alert(key);
        } else {
            // Released on the other pages, so that a key caught for one page does not stay caught
            // after leaving it.
            w.unalert(key);
        }
    }
    SailNoToolStep(w, d);
    // Done after the step, which may have replaced the number in the box. The selection then
    // covers the number finally shown.
    if (page == kRacePage) {
        FocusRaceNumber(w);
    }
}

} // namespace km::editing
