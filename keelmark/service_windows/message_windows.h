#pragma once

// The windows behind the message service, the busy pointer and the beep (keelmark/services/desktop.h),
// with the scoring-problem window; installed by the programs that show windows.

#include <string>

#include "keelmark/services/desktop.h"
#include "keelmark/services/messages.h"

namespace km::services {

// Puts the windows on the desktop of the services (SetDesktop).
void InstallMessageWindows();

// The windows themselves, as the desktop shows them (the harvest walk opens them directly, past the
// message service). MessageWindow's key is "WinMyMessage" or "WinMyMessage2".
void MessageWindow(const char* key, const std::string& shown);
int ConfirmWindow(const std::string& question, int defaultAnswer = kDefaultYes);
void OnceMessageWindow(const std::string& shown, const std::string& caption, const std::string& key);
void ScoringProblemWindow(const ScoringProblemShown& problem);

} // namespace km::services
