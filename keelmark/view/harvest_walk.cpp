/*
 * Holds a fixed table of window procedures and runs through it once. Each entry pairs a key with a
 * plain function pointer; a lambda supplies the blank arguments where the procedure needs some,
 * and its locals last only for that one call. HarvestAllWindows checks the locale and page
 * settings, then calls the entries in table order. HarvestLocale in the start-up code is its
 * caller and must have loaded the locale and switched HarvestMode on first, because the entries
 * call the same procedures that the menu commands use for real work.
 */
#include "keelmark/view/harvest_walk.h"

#include <cstdint>
#include <string>

#include "keelmark/editing/clear_results.h"
#include "keelmark/editing/column_windows.h"
#include "keelmark/editing/comp_selection_windows.h"
#include "keelmark/editing/competitor_tools.h"
#include "keelmark/editing/edit_cell.h"
#include "keelmark/editing/edit_competitor.h"
#include "keelmark/editing/edit_result.h"
#include "keelmark/editing/edit_start.h"
#include "keelmark/editing/expression_window.h"
#include "keelmark/editing/global_options.h"
#include "keelmark/editing/new_series.h"
#include "keelmark/editing/prize_windows.h"
#include "keelmark/editing/race_windows.h"
#include "keelmark/editing/rating_calculator.h"
#include "keelmark/editing/rearrange_places.h"
#include "keelmark/editing/sail_number_wizard.h"
#include "keelmark/editing/score_series_window.h"
#include "keelmark/editing/scoring_systems.h"
#include "keelmark/editing/select_rating_window.h"
#include "keelmark/editing/series_properties.h"
#include "keelmark/editing/user_interface.h"
#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/merge_series_window.h"
#include "keelmark/publishing/destination_window.h"
#include "keelmark/publishing/effects_window.h"
#include "keelmark/publishing/flight_page.h"
#include "keelmark/publishing/list_forms.h"
#include "keelmark/publishing/list_options_window.h"
#include "keelmark/publishing/nations_trophy_window.h"
#include "keelmark/publishing/nations_window.h"
#include "keelmark/publishing/news_wizard.h"
#include "keelmark/publishing/publish_options_window.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_site_wizard.h"
#include "keelmark/publishing/team_rankings_window.h"
#include "keelmark/publishing/xrr_window.h"
#include "keelmark/service_windows/edit_code_format.h"
#include "keelmark/service_windows/edit_file.h"
#include "keelmark/service_windows/edit_string.h"
#include "keelmark/service_windows/log_book.h"
#include "keelmark/service_windows/message_windows.h"
#include "keelmark/service_windows/recent_window.h"
#include "keelmark/service_windows/registry_window.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"

namespace km::view {

namespace ed = km::editing;
namespace sv = km::services;

namespace {

// The options window of a printed list, by the form's name.
void ListOptions(std::string_view form)
{
    // The result is dereferenced without a test, so the form must be a name that FindListForm
    // knows. A new list form has to be known there before its line joins the walk.
    km::publishing::WinPublishListOptions(*km::publishing::FindListForm(form));
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The element type holds a bare function pointer, so a lambda here can't capture
// anything; whatever a call needs is made inside its body.
const std::vector<HarvestedWindow>& HarvestWalk()
{
    // A new window joins the walk with one line at its place in this order. The order is the
    // program's own: windows not built yet keep their place as a comment.
    static const std::vector<HarvestedWindow> walk{
        {"WinSaveVedovivarToHTML",
         [] {
             // A run made for this one call and gone when it returns, so nothing left in it can
             // carry over to the next publishing window. The other publishing entries that need a
             // run follow the same pattern.
             km::publishing::PublishRun run;
             km::publishing::WinSaveVedovivarToHTML(run);
         }},
        {"WinscrEditCode",
         [] {
             // A local empty list is passed instead of the codes of a series, so whatever the
             // window leaves in it is dropped with the lambda.
             km::series::ScrCodeList codes;
             ed::scrEditCode(codes, 0);
         }},
        {"WinEditRacePreface", [] { ed::EditRacePreface(); }},
        {"WinConfirm", [] { sv::ConfirmWindow(""); }},
        {"WinEditPrizes", [] { ed::EditPrizes(); }},
        {"WinOnceMsg", [] { sv::OnceMessageWindow("", "", ""); }},
        {"WinUserRegDump", sv::UserRegDump},
        {"WinPublishDecAltOptions", [] { ListOptions("decalt"); }},
        {"WinPubToRYA", [] { km::exchange::WinPubToRYA(); }},
        {"WinOptions", [] { ed::GlobalOptions(0); }},
        {"WinSaveTeamToHTML",
         [] {
             km::publishing::PublishRun run;
             km::publishing::WinSaveTeamToHTML(run);
         }},
        {"WinSeedRatings", [] { ed::SeedRatings(); }},
        {"WinPubToYandY", [] { km::publishing::WinPubToYandY(); }},
        {"WinImportCSVCompetitors", [] { km::exchange::WinImportCSVCompetitors(); }},
        {"WinSelectCompetitorsForPrize", [] { ed::SelectCompetitorsForPrize(); }},
        {"WinscrEditAll", ed::scrEditAll},
        {"WinEditFile", [] { sv::EditFile("", "", ""); }},
        {"WinMyMessage2", [] { sv::MessageWindow("WinMyMessage2", ""); }},
        {"WinImportBLWCompetitors", [] { km::exchange::WinImportBLWCompetitors(); }},
        {"WinExport", [] { km::exchange::WinExport(); }},
        {"WinEditAllCompetitors", ed::EditAllCompetitors},
        {"WinUI", [] { ed::UserInterfaceOptions(0); }},
        {"WinPublishFlightOptions", [] { km::publishing::WinPublishFlightOptions(); }},
        {"WincomExprEditPacked",
         [] {
             // The string is blank going in and thrown away afterwards; the walk has no use for an
             // edited expression.
             std::string packed;
             ed::comExprEditPacked("", 0, packed);
         }},
        {"WinImportCSVResults", [] { km::exchange::WinImportCSVResults(); }},
        {"WinPublishWiz",
         [] {
             km::publishing::PublishRun run;
             km::publishing::WinPublishWiz(run);
         }},
        {"WincolEdit", [] { ed::colEdit(0, ""); }},
        {"WinPubToSR", [] { km::exchange::WinPubToSR(); }},
        {"WinSearchandReplace", ed::SearchandReplace},
        {"WinDeleteCompetitorUI", [] { ed::DeleteCompetitorUI(0); }},
        {"WinSelectRating",
         [] {
             // Three separate variables, so that the class, the rating and the wind ratings don't
             // share one buffer if the window writes to them.
             std::string ratingClass, rating, windRatings;
             ed::SelectRating(ratingClass, 0, rating, 0, windRatings, 0);
         }},
        {"WinSaveVolvoToHTML",
         [] {
             km::publishing::PublishRun run;
             km::publishing::WinSaveVolvoToHTML(run);
         }},
        {"WinPublishNations",
         [] {
             km::publishing::PublishRun run;
             // The procedure needs to be told which table to publish. The walk opens it for
             // Standings alone, so texts that appear just for another table would not come up
             // through this entry.
             km::publishing::WinPublishNations(km::publishing::NationTable::Standings, run);
         }},
        {"WinScoreSeriesUI", [] { ed::ScoreSeriesUI(); }},
        {"WinImportCSVSailNos", [] { km::exchange::WinImportCSVSailNos(); }},
        {"WinSailNoTool", [] { ed::SailNoTool(false); }},
        {"WinPublishPopOnOffOptions", [] { ListOptions("poponoff"); }},
        {"WinEditRace", [] { ed::EditRaceUI(0); }},
        {"WinPublishNoticeOptions", [] { ListOptions("notice"); }},
        {"WinPublishDecRetOptions", [] { ListOptions("decret"); }},
        {"WinRatingCalculator", ed::RatingCalculator},
        {"WinLogView", sv::LogBook},
        {"WincolEditAll", [] { ed::colEditAll(); }},
        {"WinMyMessage", [] { sv::MessageWindow("WinMyMessage", ""); }},
        {"WinEditCodeFormat",
         [] {
             // Code and format are two strings for the same reason as in the rating window: each
             // argument gets storage of its own.
             std::string code, format;
             sv::EditCodeFormat(0, code, 0, format);
         }},
        {"WinEditString",
         [] {
             std::string value;
             sv::EditString("", "", 0, value);
         }},
        {"WinSeedComField", ed::SeedComField},
        {"WinNewRaceUI", [] { ed::NewRaceUI(0); }},
        {"WinScoreMessage", [] { sv::ScoringProblemWindow({}); }},
        {"WinSaveISAFToHTML",
         [] {
             km::publishing::PublishRun run;
             km::publishing::WinSaveISAFToHTML(run);
         }},
        {"WinEditStart",
         [] {
             // An empty start list with zero numbers and a blank text. Code reached from here must
             // cope with index 0 in a list that has no elements.
             km::series::StartList starts;
             ed::EditStart(starts, 0, 0, "");
         }},
        {"WinMergeUI", [] { km::exchange::WinMergeUI(); }},
        {"WinNewAliasUI", [] { ed::NewAliasUI(0); }},
        {"WinProFormaOptions", ed::ProFormaOptions},
        {"WinClearResults", [] { ed::ClearResults(0, 0); }},
        {"WinNewSeries", [] { ed::NewSeries(); }},
        {"WinSelectScripts",
         [] {
             std::string effects;
             km::publishing::WinSelectScripts(effects);
         }},
        {"WinSeedFlights", [] { ed::SeedFlights(); }},
        {"WinEditResult", [] { ed::EditResult(0, 0); }},
        {"WinSaveResultsToXML", [] { km::exchange::WinSaveResultsToXML(); }},
        {"WinViewPickList",
         [] {
             // Set to zero explicitly, as a local integer has no defined value otherwise and the
             // window would be handed garbage.
             std::int32_t kind = 0;
             sv::OpenRecentSeries(kind);
         }},
        {"WinDeleteRaceUI", [] { ed::DeleteRaceUI(0); }},
        {"WinImportCSVSummary", [] { km::exchange::WinImportCSVSummary(); }},
        {"WinSeriesOptions", [] { ed::SeriesOptions(); }},
        {"WincomExprTest",
         [] {
             // The list is empty, so the window has to open with no condition to test.
             km::series::ComExprList conditions;
             ed::comExprTest(conditions);
         }},
        {"WinPublishOnOffOptions", [] { ListOptions("onoff"); }},
        {"WinEditPrize", [] { ed::EditPrize(0); }},
        {"WinExprUI",
         [] {
             std::string expression;
             ed::ExprUI("", "", 0, expression);
         }},
        {"WinEditCompetitor", [] { ed::EditCompetitor(0); }},
        {"WinEditPositions", [] { ed::EditPositions(0); }},
        {"WinscrEdit", [] { ed::scrEdit(0); }},
        {"WinPublishEntryOptions", [] { ListOptions("entry"); }},
        {"WinPublishOptions", [] { km::publishing::WinPublishOptions(); }},
        {"WinEditCell", [] { ed::EditCell(0, 0, 0, ""); }},
    };
    // Returned by reference, so the entries are not copied for each caller.
    return walk;
}

// Runs inside HarvestLocale, between its switching HarvestMode on and off. The series window is
// handled just before by HarvestSeriesWindow, which is why it has no entry here.
void HarvestAllWindows()
{
    // Either reason is enough to go on: with a blank locale but GenerateTips set, the walk still
    // runs for the pages. Only when both are missing is there nothing to record, and no window is
    // opened.
    if (sv::IsBlank(sv::Options.Locale) && !sv::GenerateTips) {
        return;
    }
    // Only the procedure of an entry is used here, never its key. Nothing checks that the two
    // belong together, so a renamed window needs its key changed by hand, and for the two message
    // windows also the key passed as an argument.
    for (const HarvestedWindow& window : HarvestWalk()) {
        sv::SpinBusyCursor();
        // The call is synchronous, so one window procedure has returned before the next entry
        // starts. The lambdas drop any result, so a cancelled or failed window does not stop the
        // walk.
        window.open();
    }
}

} // namespace km::view
