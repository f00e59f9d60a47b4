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

#include "keelmark/services/option_values.h"

namespace km::editing {

// The option values themselves live in the services (results cells read them).
using km::services::CODEFORMATQ;
using km::services::CodeFormatRecord;
using km::services::GlobalOptionValues;
using km::services::kMaxCodeFormats;
using km::services::LocaleChanged;
using km::services::Options;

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
// The window opened on one tab, named by its tab page ("FTPTAB", "SMTPTAB"), in place of the tab
// that was open when OK was last pressed; that tab is then the remembered one. For the commands
// that lead to one group of options.
void GlobalOptionsOnTab(const std::string& tab);

// The default code formats in CODEFORMATQ (the option values themselves are the services').
void ResetCodeFormats();

} // namespace km::editing
