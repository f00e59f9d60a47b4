#pragma once

// The windows behind the message service, the busy pointer and the beep (keelmark/services/desktop.h),
// with the scoring-problem window; installed by the programs that show windows.

namespace km::services {

// Puts the windows on the desktop of the services (SetDesktop).
void InstallMessageWindows();

} // namespace km::services
