#include "keelmark/services/scoring_problem.h"

#include "keelmark/services/message_service.h"

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/window_protocol.h"
#include "platform/ui/dialogs.h"

namespace km::services {

bool SuppressScoringErrors = false;

namespace {

using platform::ui::EventKind;

constexpr std::size_t kTextWidth = 1000;
constexpr std::size_t kLabelWidth = 100;

ScoringProblemLabels gLabels;
ScoringProblemEditors gEditors;
std::string Cut(const std::string& text, std::size_t width)
{
    return Clip(std::string_view(text).substr(0, width));
}

void NotAvailable(const char* window)
{
    MyMessage(Translate(window) + " " + Translate("is not available yet."));
}

}  // namespace

void SetScoringProblemLabels(ScoringProblemLabels labels)
{
    gLabels = std::move(labels);
}

void SetScoringProblemEditors(ScoringProblemEditors editors)
{
    gEditors = std::move(editors);
}

void ScoringProblem(const std::string& text, std::int32_t comHandle, std::int32_t racHandle)
{
    if (DivertMessage("Scoring problem", text, comHandle, racHandle)) {
        AddToLog(Translate("Scoring error -") + " " + Clip(text));
        return;
    }
    platform::ui::Beep();
    ClearBusyCursor();
    const std::string na = Translate("N/A");
    const std::string raceLabel =
        Cut(racHandle != 0 && gLabels.race ? gLabels.race(racHandle) : na, kLabelWidth);
    const std::string comLabel =
        Cut(comHandle != 0 && gLabels.competitor ? gLabels.competitor(comHandle) : na, kLabelWidth);
    const std::string resultLabel = Cut(
        comHandle != 0 && racHandle != 0 && gLabels.result ? gLabels.result(comHandle, racHandle) : na, kLabelWidth);
    const std::string message = Cut(text, kTextWidth);

    Window w("WinScoreMessage");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setText("RACESTR", raceLabel);
            w.setText("COMPSTR", comLabel);
            w.setText("RESULTSTR", resultLabel);
            w.setEnabled("EDITRACE", racHandle != 0);
            w.setEnabled("EDITCOMP", comHandle != 0);
            w.setEnabled("EDITRESULT", comHandle != 0 && racHandle != 0);
            w.setText("STR", message);
            AddToLog(Translate("Scoring error -") + " " + message);
            w.focus("OK");
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "SUPPRESS") {
                SuppressScoringErrors = true;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "COPY") {
                CopyMessageToClipboard(Translate("Race:") + " " + raceLabel + "\r\n" + Translate("Competitor:") + " " +
                                       comLabel + "\r\n" + Translate("Result:") + " " + resultLabel + "\r\n" +
                                       message);
            } else if (ev.control == "EDITRACE") {
                gEditors.editRace ? gEditors.editRace(racHandle) : NotAvailable("Edit race");
                w.post(platform::ui::kRefreshEvent);
            } else if (ev.control == "EDITCOMP") {
                gEditors.editCompetitor ? gEditors.editCompetitor(comHandle) : NotAvailable("Edit competitor");
                w.post(platform::ui::kRefreshEvent);
            } else if (ev.control == "EDITRESULT") {
                gEditors.editResult ? gEditors.editResult(comHandle, racHandle) : NotAvailable("Edit result");
                w.post(platform::ui::kRefreshEvent);
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace km::services
