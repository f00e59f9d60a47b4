#pragma once

// The program's global options: the settings section "Options", the option values the rest of the
// program reads while it runs, and the "Global options" window that edits them.
//
// At start-up GlobalOptions(1) reads every option (with its default), writes it straight back, so
// that every default becomes a stored value, and sets the option values; the window is not shown.
// GlobalOptions(0) opens the window; OK stores and applies, Cancel changes nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/table.h"

namespace km::editing {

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

// ---- The option table ----------------------------------------------------------------------------

enum class OptionKind { Number, Flag, Text, Colour };

// One option: its key, the control of the window that edits it, kind, default, width (texts;
// numbers are stored as decimal text), whether it is kept scrambled, and its value in
// GlobalOptionValues. Declared once, in loading order.
struct OptionDef {
    const char* key;
    const char* control;
    OptionKind kind;
    std::size_t width;    // texts: the longest value
    const char* fallback; // the default, as stored
    bool scrambled;
    std::int32_t GlobalOptionValues::*number; // Number, Flag, Colour
    std::string GlobalOptionValues::*text;    // Text
};
std::span<const OptionDef> OptionTable();
inline constexpr const char* kOptionsSection = "Options";
// The global value of a port holds at most this many characters (the window takes 20).
inline constexpr std::size_t kPortWidth = 10;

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

// ---- Loading, saving, applying -------------------------------------------------------------------

// The fields the window edits.
struct GlobalOptionFields {
    GlobalOptionValues values;
    std::string localeAtLoad; // the Locale text as read, for the change test
    std::string defaultFormat = "p c";
    std::vector<CodeFormatRecord> codes; // the list CQ (CODE and FORMAT)
    bool smtpNoAuthentication = false;   // the box SMTPAUTH
};

// Reads every option (unscrambling the four credentials) and the code formats.
void LoadGlobalOptions(GlobalOptionFields& fields);
// Writes every option back (scrambling the credentials) and the code formats, then sets Options,
// LocaleChanged and CODEFORMATQ from the fields.
void SaveGlobalOptions(GlobalOptionFields& fields);

// Apply mode (non-zero): load, store back and apply without a window. Mode 0: the window.
void GlobalOptions(std::int32_t applyMode);

// The defaults again (for tests and a new start): Options, CODEFORMATQ and LocaleChanged.
void ResetGlobalOptions();

} // namespace km::editing
