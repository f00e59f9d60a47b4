#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keelmark/services/uq.h"

namespace km::services {

// ---- Small windows that edit one value

// "Edit code format" (WinEditCodeFormat): edits a result code and its display format; on OK both
// buffers get the texts, cut to their lengths; Cancel leaves them as they were.
void EditCodeFormat(std::size_t codeLength, std::string& code, std::size_t formatLength, std::string& format);

// "Edit string" (WinEditString): edits one named value. On OK `value` gets the text, cut to
// `valueLength`, and WindowResponse is 1; otherwise 2. A blank caption keeps "Edit string".
void EditString(const std::string& name, const std::string& caption, std::size_t valueLength, std::string& value);

// "Edit file" (WinEditFile): shows a text file and writes it back on "Save changes and close". The
// file is replaced as a whole, so a failed save leaves it as it was. The first argument is not used.
void EditFile(const std::string& unused, const std::string& fileName, const std::string& caption);

// ---- Race lists

// Turns a race list ("*", or race numbers and ranges "1-3,5" separated by commas) into
// one entry per race in numeric order: STR the race number as ten digits with leading zeros, INT the
// race's handle (0 for race 0). Returns 1, or 0 after showing what is wrong. A range reaches at most
// one past the last race, so "1-2000000000" costs no more than the races that exist.
int ParseRaceList(const std::string& raceList, UQ& list);

// The races of the open series as ParseRaceList sees them: their ranks (1 = first race) and handles.
struct RaceRank {
    std::int32_t RANK = 0;
    std::int32_t HANDLE = 0;
};
// Where ParseRaceList reads the races (the race table lies above this library; the series module
// sets this at start-up). Without a source the series has no races.
void SetRaceListSource(std::function<std::vector<RaceRank>()> source);

} // namespace km::services
