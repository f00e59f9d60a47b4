#include "keelmark/wiring/modules.h"

#include "keelmark/editing/global_options.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/scoring/corrected_times.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/reader_series_keys.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/html.h"
#include "keelmark/services/log.h"
#include "keelmark/services/mail_client.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/window_protocol.h"

namespace km::wiring {

namespace sv = km::services;

void ResetAll()
{
    // The services.
    sv::LOGQ.clear();
    sv::LOCALEMQ.clear();
    sv::OPENEDQ.clear();
    sv::FOLDERSQ.clear();
    sv::RecentFileMenuTexts = {};
    sv::WindowResponse = 0;
    sv::HarvestMode = false;
    sv::GenerateTips = false;
    sv::SuppressScoringErrors = false;
    sv::GEDITNEXT = false;
    sv::ResetBusyCursor();
    sv::ResetMessageService();
    sv::ClearOptionValues();
    sv::ResetMailClient();

    // The series data with its scoring systems.
    km::series::ResetSeriesTables();
    km::series::ResetOpenSeries();
    km::series::ClearScoringTables();

    // Scoring.
    km::scoring::ResetExpressions();
    km::scoring::RATLIBQ.clear();
    km::scoring::HlpQ.clear();
    km::scoring::HlpComQ.clear();
    km::scoring::NhcRatingKind = 0;

    // The series file.
    km::series_file::ResetLegacyData();
    km::series_file::SeriesVersion.clear();

    // The editing windows' options: the defaults again (code formats included).
    km::editing::ResetGlobalOptions();

    // Publishing: a run keeps its page and state in its own run object; what is left is the
    // template strings and the loaded template lists.
    sv::GSTR.clear();
    km::publishing::ResetTemplateLists();
}

} // namespace km::wiring
