/*
 * Puts the common services back to their starting state, emptying plain tables and flags here and
 * calling the modules' own reset functions for the rest.
 */
#include "keelmark/services/reset_services.h"

#include <string>

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/html.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/log.h"
#include "keelmark/services/mail_client.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/version.h"

namespace km::services {

void ResetServices()
{
    LOGQ.clear();
    LOCALEMQ.clear();
    ResetLocale();
    // The tables are emptied directly because ClearRecentFiles would also blank the stored Pick
    // keys, and the settings must keep their contents.
    OPENEDQ.clear();
    FOLDERSQ.clear();
    RecentFileMenuTexts = {};

    SuppressScoringErrors = false;
    GEDITNEXT = false;

    ClearOptionValues();
    ResetMessageService();
    ResetBusyCursor();
    ResetMailClient();
    GSTR.clear();
    SetProgramVersionText(std::string(kKeelmarkVersion));
}

} // namespace km::services
