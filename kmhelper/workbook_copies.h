#pragma once

// The workbook copies that KMHelper makes beside a series, noted in a small file in the user's
// settings folder ("kmhelper-workbooks.ini") from the moment each is made until it is removed. A
// helper that was killed cannot remove its copy; the next helper to start removes every copy whose
// helper no longer runs. A copy goes only while its name stands for the very file made, as it was
// made: a workbook the user saved over it in the spreadsheet stays, and so does anything else put
// under its name (a link, another file, the copy's folder reached through a link pointed elsewhere).

#include <string>

namespace kmhelper {

// Copies the template into a new file `path` beside the series. A folder shared with others may
// hold anything under that name by the time the copy is made: a name that is taken then (a file, a
// link, a FIFO) is never opened, followed or written over, and the copy fails. False when it could
// not be made whole (nothing is left of it then).
bool MakeWorkbookCopy(const std::string& templ, const std::string& path);
// Notes a copy just made by this process: in the ledger, for the next helper should this one be
// killed, and in this process, so that the copy goes at the end of its run also when the ledger
// cannot be written (something other than a settings file under its name).
void NoteWorkbookCopy(const std::string& path);
// Removes a copy of this process when it is as it was made (true then, or when it is gone) and
// forgets it either way.
bool RemoveWorkbookCopy(const std::string& path);
// Removes the copies of helpers that no longer run (each when it is as it was made) and forgets
// them.
void RemoveLeftWorkbookCopies();

} // namespace kmhelper
