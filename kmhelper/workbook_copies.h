#pragma once

// The workbook copies that KMHelper makes beside a series, noted in a small file in the user's
// settings folder ("kmhelper-workbooks.ini") from the moment each is made until it is removed. A
// helper that was killed cannot remove its copy; the next helper to start removes every copy whose
// helper no longer runs. A copy goes only while it is as it was made: a workbook the user saved over
// it in the spreadsheet stays.

#include <string>

namespace kmhelper {

// Notes a copy just made by this process.
void NoteWorkbookCopy(const std::string& path);
// Removes a copy of this process when it is as it was made (true then, or when it is gone) and
// forgets it either way.
bool RemoveWorkbookCopy(const std::string& path);
// Removes the copies of helpers that no longer run (each when it is as it was made) and forgets
// them.
void RemoveLeftWorkbookCopies();

} // namespace kmhelper
