/*
 * Runs the test buttons of the window against the text its fields hold now. A clicked control is
 * first looked up in a table of formula buttons; a match binds sample variables, opens the
 * expression window on the field's text and writes the outcome back to the same field. Two listing
 * buttons instead work out a profile for each race count, and the last button derives corrected
 * time, elapsed time and rating from one another. The expression variables live outside the
 * window, so a formula test clears them before it binds its own set.
 */
#include "keelmark/editing/scoring_system_trials.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "keelmark/editing/expression_window.h"
#include "keelmark/scoring/corrected_times.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::editing {

namespace {

namespace sc = km::scoring;
using km::services::IsBlank;
using km::services::TextToReal;
using km::services::Translate;
using platform::ui::Window;

std::int32_t Competitors()
{
    return static_cast<std::int32_t>(km::series::COMQ.records());
}
std::int32_t Races()
{
    return static_cast<std::int32_t>(km::series::RACQ.records());
}
double CoefficientA(const Window& w)
{
    return TextToReal(w.text("RATSYSA"));
}
double CoefficientB(const Window& w)
{
    return TextToReal(w.text("RATSYSB"));
}

// ---- The formula buttons

void BindPointsFormula(const Window&)
{
    // With 12 records in COMQ, s, f, r, m, c, x and y are all 12, while p and q are 1.
    const std::int32_t n = Competitors();
    sc::BindIntegerVariable("s", n);
    sc::BindIntegerVariable("f", n);
    sc::BindIntegerVariable("p", 1);
    sc::BindIntegerVariable("q", 1);
    for (const char* name : {"r", "m", "c", "x", "y"}) {
        sc::BindIntegerVariable(name, n);
    }
}

void BindProfile(const Window&)
{
    sc::BindIntegerVariable("s", Races());
    // One below s: a series of 8 races is tried with s = 8 and r = 7.
    sc::BindIntegerVariable("r", Races() - 1);
}

void BindCoefficients(const Window& w)
{
    sc::BindRealVariable("d", 1);
    sc::BindRealVariable("a", CoefficientA(w));
    sc::BindRealVariable("b", CoefficientB(w));
}

void BindRating(const Window& w)
{
    // Binds no r, because that is what this formula has to yield. BindCorrected leaves out c and
    // BindElapsed leaves out e for the same reason.
    sc::BindRealVariable("e", 3600);
    sc::BindRealVariable("c", 3600);
    sc::BindRealVariable("n", 1);
    BindCoefficients(w);
}

void BindCorrected(const Window& w)
{
    sc::BindRealVariable("r", 100);
    sc::BindRealVariable("n", 1);
    sc::BindRealVariable("e", 3600);
    BindCoefficients(w);
}

void BindElapsed(const Window& w)
{
    sc::BindRealVariable("r", 100);
    sc::BindRealVariable("n", 1);
    sc::BindRealVariable("c", 3600);
    BindCoefficients(w);
}

// One row joins a button to the field it tests, the binder for its sample values and the texts for
// the expression window. A new formula button needs only a new row.
struct FormulaButton {
    const char* button;
    const char* field;
    // Handed to ExprUI along with the formula; the profile fields get 1000 and the others 100.
    std::size_t width;
    void (*bind)(const Window&);
    const char* helpKey;
    const char* context;
    bool translated;
    const char* notAnExpression; // profiles: the message for a plain comma list
};

constexpr std::array kFormulaButtons{
    FormulaButton{"TESTLPEXPR", "LOWPOINTFORMULA", 100, &BindPointsFormula, "low_point_expression",
                  "Low point expression.", false, nullptr},
    FormulaButton{"TESTHPEXPR", "HIGHPOINTFORMULA", 100, &BindPointsFormula, "high_point_expression",
                  "High point expression.", false, nullptr},
    FormulaButton{"TESTDISCARDEXPR", "DISCARDLIST", 1000, &BindProfile, "discardprofile", "Discard profile expression.",
                  true, "The discard profile is not an expression!"},
    FormulaButton{"TESTQUALEXPR", "QUALPROFILE", 1000, &BindProfile, "qualprofile", "Qualification profile expression.",
                  true, "The qualification profile is not an expression!"},
    FormulaButton{"BUTTON19", "EXPR3", 100, &BindRating, "rating_system_expression", "Rating expression.", true,
                  nullptr},
    FormulaButton{"BUTTON17", "EXPR", 100, &BindCorrected, "rating_system_expression", "Corrected time expression.",
                  true, nullptr},
    FormulaButton{"BUTTON18", "EXPR2", 100, &BindElapsed, "rating_system_expression", "Elapsed time expression.", true,
                  nullptr},
};

void TestFormula(Window& w, const FormulaButton& b)
{
    std::string formula = w.text(b.field);
    // A profile may be a plain list instead of a formula. Such a list ends here with a message,
    // before any variable is touched and with the field unchanged.
    if (b.notAnExpression != nullptr && sc::IsProfileList(formula) != 0) {
        km::services::MyMessage(Translate(b.notAnExpression));
        return;
    }
    // Must come before the binding: an r of 100 left by a corrected time test would otherwise
    // still be there for a rating formula, whose binder sets no r.
    sc::ClearExprVariables();
    b.bind(w);
    ExprUI(b.translated ? Translate(b.context) : b.context, b.helpKey, b.width, formula);
    w.setText(b.field, formula);
}

// ---- The profile listings

// One line per number of races sailed from 1 to the races of the series.
void ListProfile(const std::function<std::string(std::int32_t)>& line)
{
    constexpr std::size_t kListingWidth = 10000;
    std::string listing;
    // Starts at 1, so a series without races gives an empty listing.
    for (std::int32_t i = 1; i <= Races(); ++i) {
        listing += line(i);
    }
    // The cut counts characters, not lines, so a very long listing can end in the middle of a
    // line.
    km::services::MyMessage(listing.substr(0, kListingWidth));
}

void ListDiscards(const Window& w)
{
    const std::string profile = w.text("DISCARDLIST");
    ListProfile([&](std::int32_t i) {
        return std::to_string(sc::DiscardProfileValue(profile, i)) + " " + Translate("discards when") + " " +
               std::to_string(i) + " " + Translate("races sailed.\r\n");
    });
}

void ListQualification(const Window& w)
{
    const std::string profile = w.text("QUALPROFILE");
    ListProfile([&](std::int32_t i) {
        return std::to_string(sc::QualProfileValue(profile, i)) + " " + Translate("races needed to qualify when") +
               " " + std::to_string(i) + " " + Translate("sailed.\r\n");
    });
}

// ---- The rating system's Test tab

std::string TimeText(double seconds, const std::string& sample)
{
    // The fraction is dropped, not rounded: 3599.9 seconds is shown as 3599. The sample is the
    // time the user typed.
    return km::services::FormatElapsed(static_cast<std::int64_t>(std::trunc(seconds)), sample);
}

void TestRatingSystem(Window& w, std::string_view system)
{
    const std::string elapsed = w.text("ELAPSEDIN");
    const std::string rating = w.text("RATINGIN");
    const std::string corrected = w.text("CORRECTEDIN");
    // The trial runs a race of distance 1 with a boat that has new rating 1.
    sc::RatingInputs in;
    // The inputs are filled once from the window and the results go to separate controls, so no
    // result feeds another. Each block below needs two of the three entries; with fewer, its
    // output keeps the text it had.
    in.newRating = 1;
    in.coefficientA = CoefficientA(w);
    in.coefficientB = CoefficientB(w);
    in.distance = 1;
    in.elapsed = km::services::DeformatElapsed(elapsed);
    in.corrected = km::services::DeformatElapsed(corrected);
    in.rating = TextToReal(rating);
    if (!IsBlank(elapsed) && !IsBlank(rating)) {
        const double out = sc::CorrectedFromElapsed(in, system, w.text("EXPR"));
        w.setText("CORRECTEDOUT", TimeText(out, elapsed));
    }
    if (!IsBlank(corrected) && !IsBlank(rating)) {
        const double out = sc::ElapsedFromCorrected(in, system, w.text("EXPR2"));
        w.setText("ELAPSEDOUT", TimeText(out, corrected));
    }
    if (!IsBlank(corrected) && !IsBlank(elapsed)) {
        const double out = sc::RatingFromTimes(in, system, w.text("EXPR3"));
        // Rounds to three decimals: 0.98765 becomes 987.65, then 988, and shows as 0.988.
        w.setText("RATINGOUT", km::services::NumberText(std::round(out * 1000) / 1000));
    }
}

} // namespace

bool RunScoringSystemTrial(Window& w, const std::string& control, std::string_view ratingSystem)
{
    for (const FormulaButton& b : kFormulaButtons) {
        if (control == b.button) {
            TestFormula(w, b);
            return true;
        }
    }
    if (control == "TESTDISCARDLIST") {
        ListDiscards(w);
    } else if (control == "TESTQUALPROFILE") {
        ListQualification(w);
    } else if (control == "EXPRTEST") {
        TestRatingSystem(w, ratingSystem);
    } else {
        // Tells the caller that the control belongs to no trial and nothing was done.
        return false;
    }
    return true;
}

} // namespace km::editing
