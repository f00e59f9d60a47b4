// "Assign personal handicaps": each selected competitor's rating for one race, worked out from an
// expression over its earlier races, stored as the race rating of its result.
#include <cstddef>
#include <string>
#include <vector>

#include "keelmark/editing/competitor_tool_support.h"
#include "keelmark/editing/competitor_tools.h"
#include "keelmark/editing/expression_window.h"
#include "keelmark/editing/personal_handicaps.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using sv::Translate;

// Works out a handicap for each selected competitor from a typed expression and stores it as the
// rating of that competitor's result in one race. The race is chosen by its place in the list,
// which is also its rank and, less one, its index in SeedRatingsWindow::races. Evaluation relies
// on shared context: SetHandicapContext must be called for a competitor and rank before
// PersonalHandicap, which takes only the expression. TestExpression sets the same context for the
// first selected competitor, so the expression can be tried before AssignRatings stores anything.
constexpr const char* kSection = "Rating";
constexpr std::size_t kExpressionWidth = 1000;

struct SeedRatingsWindow {
    std::string packed;
    std::vector<std::int32_t> races; // handles in rank order, as ?RQ lists them
};

void OnOpened(sv::Window& w, SeedRatingsWindow& d)
{
    w.setText("EXPR", sv::GetSetting(kSection, "Expr", "prevbcr * 0.9"));
    d.packed = sv::GetSetting(kSection, "Packed", "");
    w.setChecked("PROPAGATE", se::TextToWhole(sv::GetSetting(kSection, "Propagate", "0")) != 0);
    w.setChecked("VIEWRATINGS", se::TextToWhole(sv::GetSetting(kSection, "ViewRatings", "1")) != 0);
    // The list rows are built from d.races in the same order, so row n always stands for d.races[n
    // - 1].
    d.races = RaceHandlesByRank();
    std::vector<platform::ui::ListRow> rows;
    for (const std::int32_t race : d.races) {
        // RaceLabel takes no argument, so the race has to be made current first.
        se::GetRace(race);
        rows.push_back({{se::RaceLabel()}});
    }
    w.setListRows("RQ", rows);
    const int rank = se::TextToWhole(sv::GetSetting(kSection, "Rank", "1"));
    // A remembered rank beyond this series' races selects nothing: rank 6 with four races gives 0,
    // and OK then asks for a race.
    w.select("RQ", rank >= 1 && rank <= static_cast<int>(d.races.size()) ? rank : 0);
    ShowSelectionText(w, d.packed);
}

// The rank of the race chosen in ?RQ; 0 when none is.
int ChosenRank(const sv::Window& w, const SeedRatingsWindow& d)
{
    const int row = w.selected("RQ");
    // The range test also protects the indexing by rank - 1 in AssignRatings, which relies on 0
    // meaning that no race is chosen.
    return row >= 1 && row <= static_cast<int>(d.races.size()) ? row : 0;
}

void TestExpression(sv::Window& w, const SeedRatingsWindow& d)
{
    const int rank = ChosenRank(w, d);
    if (rank == 0) {
        sv::MyMessage(Translate("Please select a race.  The test function needs it as a context to work in."));
        w.focus("RQ");
        return;
    }
    const std::vector<std::int32_t> selected = SelectedInDisplayOrder(d.packed);
    std::string label;
    // With nobody selected no context is set and the label stays empty, but the expression window
    // still opens.
    if (!selected.empty()) {
        SetHandicapContext(selected.front(), d.races, rank);
        label = se::CompetitorLabel();
    }
    // ExprUI works on this copy, and the control is given whatever the copy holds afterwards.
    std::string expression = w.text("EXPR");
    ExprUI(Translate("Personal handicap expression.  Please note that the functions specific to a PH expression "
                     "(e.g. avebcr) will be evaluated in the context of the selected race and this competitor:") +
               " " + label,
           Translate("ph_expression"), kExpressionWidth, expression);
    w.setText("EXPR", sv::Clip(expression));
}

void Remember(const sv::Window& w, const SeedRatingsWindow& d, int rank)
{
    sv::PutSetting(kSection, "Expr", w.text("EXPR"));
    // The race is remembered by rank rather than by handle, so the setting can be applied to
    // another series, where it picks the race in the same place.
    sv::PutSetting(kSection, "Rank", std::to_string(rank));
    sv::PutSetting(kSection, "Packed", d.packed);
    sv::PutSetting(kSection, "ViewRatings", w.checked("VIEWRATINGS") ? "1" : "0");
    sv::PutSetting(kSection, "Propagate", w.checked("PROPAGATE") ? "1" : "0");
}

// OK: true when the ratings were stored and the window may close.
bool AssignRatings(sv::Window& w, const SeedRatingsWindow& d)
{
    se::SeriesChanged = true;
    const std::string expression = w.text("EXPR");
    if (sv::IsBlank(expression)) {
        sv::MyMessage(Translate("Please enter an expression"));
        w.focus("EXPR");
        return false;
    }
    const int rank = ChosenRank(w, d);
    if (rank == 0) {
        sv::MyMessage(Translate("Please select a race"));
        w.focus("RQ");
        return false;
    }
    // Ranks start at 1 and the vector at 0, so rank 3 is races[2].
    const std::int32_t race = d.races[static_cast<std::size_t>(rank - 1)];
    // The PROPAGATE box is stored as 1 or 0 in STICKYRAT of each result written, so clearing it
    // also resets a mark left by an earlier run.
    const std::int32_t sticky = w.checked("PROPAGATE") ? 1 : 0;
    // An expression that fails fails for every competitor: it is told once.
    const sv::MessageOperation once;
    for (const std::int32_t comHandle : SelectedInDisplayOrder(d.packed)) {
        // The context is set anew for every competitor; without this the expression would be
        // evaluated for the previous one.
        SetHandicapContext(comHandle, d.races, rank);
        const double rating = PersonalHandicap(expression);
        // The result is fetched after the evaluation, so that RESQ.rec is the record to change
        // whatever the expression looked up. A competitor without a result in this race is passed
        // over.
        if (se::GetResult(comHandle, race)) {
            se::RESQ.rec.RATING = sv::NumberText(rating);
            // The second rating is blanked so that no earlier value stays beside the new one.
            se::RESQ.rec.RATING2 = "";
            se::RESQ.rec.STICKYRAT = sticky;
            se::RESQ.put();
        }
    }
    Remember(w, d, rank);
    return true;
}

} // namespace

// The callers get the window's response. BUTTON3 changes only the selection held in d, which both
// the test and OK read afresh each time.
int SeedRatings()
{
    SeedRatingsWindow d;
    sv::Window w("WinSeedRatings");
    RunToolWindow(w, "OK",
                  {[&] { OnOpened(w, d); }, nullptr, [&] { return AssignRatings(w, d); },
                   [&](const std::string& control) {
                       if (control == "BUTTON3") {
                           EditSelection(w, Translate("These competitors will be seeded"), d.packed);
                       } else if (control == "TESTEXPR") {
                           TestExpression(w, d);
                       }
                   }});
    return w.response();
}

} // namespace km::editing
