#pragma once

// The values of the program's global options (settings section "Options") that the rest of the
// program reads while it runs: results cells read the position and discard formats and the code
// display formats, so they live here, below the series; the Global options window and its loading
// and saving live with the editing windows.

#include <cstdint>
#include <string>

#include "platform/tables/table.h"

namespace km::services {

// ---- The option values ---------------------------------------------------------------------------

// One value per key of "Options". Colours are Windows colour numbers (red in the low byte).
struct GlobalOptionValues {
    std::int32_t Startup = 0; // 0 nothing, 1 reopen the last series, 2 Open dialog, 3 recent list
    std::int32_t ShowNewInUI = 0;
    std::int32_t FormatPos = 1;
    std::string Background;
    std::string Locale;
    std::int32_t CheckUpdates = 0;
    std::string MyRatingsPath;
    std::string MyTemplatesPath;
    std::string MyStylesPath;
    std::string MyScriptsPath;
    std::int32_t Charset = 0;
    std::int32_t ClearType = 8;
    std::int32_t ColSort1 = 13092807; // red, green and blue 199
    std::int32_t ColSort2 = 14145495; // red, green and blue 215
    std::int32_t ColRow = 65535;      // yellow
    std::string DiscardFormat = "(d)";
    std::int32_t DiscardStrike = 0;
    std::int32_t Freeze = 0;
    std::int32_t HideEventBar = 0;
    std::int32_t HideSelectedBar = 0;
    std::string FtpPort;
    std::int32_t FtpPassive = 0;
    std::string FtpServer;
    std::string FtpBase;
    std::string FtpUser; // plain text here; scrambled in the store
    std::string FtpPass; // plain text here; scrambled in the store
    std::string SmtpPort;
    std::string SmtpServer;
    std::string SmtpUser; // plain text here; scrambled in the store
    std::string SmtpPass; // plain text here; scrambled in the store
    std::string SmtpFrom;
    std::string Sort1Prefix = "\xB9"; // superscript one
    std::string Sort2Prefix = "\xB2"; // superscript two
    std::string CSVFieldDelim;
};

// The values in force: the store's after start-up, changed only by OK in the window.
extern GlobalOptionValues Options;

// True when the locale file must not be rewritten at exit: the Locale option was changed (it is
// read at the next start).
extern bool LocaleChanged;

// ---- Code display formats ------------------------------------------------------------------------

struct CodeFormatRecord {
    platform::tables::Text<20> CODE;
    platform::tables::Text<20> FORMAT;
    platform::tables::Text<20> KEYCODE; // CODE in lower case
};
// "Default" with the default format, then one entry per code, in KEYCODE order; the results cells
// look a code up by KEYCODE.
extern platform::tables::Table<CodeFormatRecord> CODEFORMATQ;
inline constexpr int kMaxCodeFormats = 50;

// Options, LocaleChanged and CODEFORMATQ back to their defaults (CODEFORMATQ empty: the editing
// module refills it with the default format).
void ClearOptionValues();

} // namespace km::services
