#pragma once

// The lock file that Calc keeps beside a workbook while it has it open (".~lock.<name>#"), naming
// the machine and the Calc profile that holds it. A Calc that died leaves its lock behind, and Calc
// then refuses to open a workbook of that name at all, on every later run: such a lock is removed.
// A lock that a running Calc may hold is left alone, and its workbook name is not used; so is
// anything else found under a lock's name (a link, a FIFO, a folder, a file far too large for a
// lock), which is never read nor waited on, and a lock left behind that this user cannot remove
// (another user's, in a folder others share).

#include <string>

namespace kmhelper {

// ".~lock.club.xls#" beside "club.xls".
std::string LockFileOf(const std::string& workbook);
// Whether a Calc that may still run holds the workbook: its lock names another machine (whose
// programs cannot be seen from here), or a profile folder that is there and that a running process
// uses (a Calc on the user's default profile may hold any lock but one of KMHelper's own Calcs).
// Something under the lock's name that is not a regular file of a lock's size holds it too, and so
// does a lock left behind that this user may not remove (by the system's rule: write permission on
// the folder and, in a sticky folder, owning the lock or the folder).
bool WorkbookLockHeld(const std::string& workbook);
// Removes a lock left by a Calc that no longer runs; false when the workbook stays locked.
bool ClearLeftWorkbookLock(const std::string& workbook);

} // namespace kmhelper
