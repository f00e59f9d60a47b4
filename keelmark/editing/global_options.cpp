/*
 * Moves the program's options between the stored settings, the fields of an options window and the
 * global values the program runs on. The kOptions table drives both directions, so an option's
 * key, width, fallback and scrambling are set in one row. Loading fills the caller's
 * GlobalOptionFields only; saving writes the settings, then Options, then rebuilds CODEFORMATQ.
 * The same fields should be loaded before they are saved, because the locale seen at load decides
 * LocaleChanged.
 */
#include "keelmark/editing/global_options.h"

#include <cmath>
#include <string>

#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/eval/eval.h"

namespace km::editing {

namespace {

using V = GlobalOptionValues;
using K = OptionKind;
using km::services::GetSetting;
using km::services::PutSetting;

// In loading order. Texts keep their widths; ports take 20 in the window (10 in the global value).
const OptionDef kOptions[] = {
    {"Startup", "STARTUP", K::Number, 0, "0", false, &V::Startup, nullptr},
    {"ShowNewInUI", "SHOWNEWINUI", K::Flag, 0, "0", false, &V::ShowNewInUI, nullptr},
    {"FormatPos", "FORMATPOS", K::Flag, 0, "1", false, &V::FormatPos, nullptr},
    {"Background", "BACKGROUND", K::Text, 500, "", false, nullptr, &V::Background},
    {"Locale", "LOCALE", K::Text, 500, "", false, nullptr, &V::Locale},
    {"CheckUpdates", "CHECKUPDATES", K::Flag, 0, "0", false, &V::CheckUpdates, nullptr},
    {"MyRatingsPath", "MYRATINGS", K::Text, 500, "", false, nullptr, &V::MyRatingsPath},
    {"MyTemplatesPath", "MYTEMPLATES", K::Text, 500, "", false, nullptr, &V::MyTemplatesPath},
    {"MyStylesPath", "MYSTYLES", K::Text, 500, "", false, nullptr, &V::MyStylesPath},
    {"MyScriptsPath", "MYSCRIPTS", K::Text, 500, "", false, nullptr, &V::MyScriptsPath},
    {"Charset", "CHARSET", K::Number, 0, "0", false, &V::Charset, nullptr},
    {"ClearType", "CLEARTYPE", K::Number, 0, "8", false, &V::ClearType, nullptr},
    {"ColSort1", "SORT1", K::Colour, 0, "13092807", false, &V::ColSort1, nullptr},
    {"ColSort2", "SORT2", K::Colour, 0, "14145495", false, &V::ColSort2, nullptr},
    {"ColRow", "ROW", K::Colour, 0, "65535", false, &V::ColRow, nullptr},
    {"DiscardFormat", "DISCARDFORMAT", K::Text, 20, "(d)", false, nullptr, &V::DiscardFormat},
    {"DiscardStrike", "DISCARDSTRIKE", K::Flag, 0, "0", false, &V::DiscardStrike, nullptr},
    {"Freeze", "FREEZE", K::Flag, 0, "0", false, &V::Freeze, nullptr},
    {"HideEventBar", "HIDEEVENTBAR", K::Flag, 0, "0", false, &V::HideEventBar, nullptr},
    {"HideSelectedBar", "HIDESELECTEDBAR", K::Flag, 0, "0", false, &V::HideSelectedBar, nullptr},
    {"FtpPort", "FTPPORT", K::Text, 20, "", false, nullptr, &V::FtpPort},
    {"FtpPassive", "FTPPASSIVE", K::Flag, 0, "0", false, &V::FtpPassive, nullptr},
    {"FtpServer", "FTPSERVER", K::Text, 500, "", false, nullptr, &V::FtpServer},
    {"FtpBase", "FTPBASE", K::Text, 500, "", false, nullptr, &V::FtpBase},
    {"FtpUser", "FTPUSER", K::Text, 100, "", true, nullptr, &V::FtpUser},
    {"FtpPass", "FTPPASS", K::Text, 100, "", true, nullptr, &V::FtpPass},
    {"SmtpPort", "SMTPPORT", K::Text, 20, "", false, nullptr, &V::SmtpPort},
    {"SmtpServer", "SMTPSERVER", K::Text, 500, "", false, nullptr, &V::SmtpServer},
    {"SmtpUser", "SMTPUSER", K::Text, 100, "", true, nullptr, &V::SmtpUser},
    {"SmtpPass", "SMTPPASS", K::Text, 100, "", true, nullptr, &V::SmtpPass},
    {"SmtpFrom", "SMTPFROM", K::Text, 100, "", false, nullptr, &V::SmtpFrom},
    {"Sort1Prefix", "SORT1PREFIX", K::Text, 10, "\xB9", false, nullptr, &V::Sort1Prefix},
    {"Sort2Prefix", "SORT2PREFIX", K::Text, 10, "\xB2", false, nullptr, &V::Sort2Prefix},
    {"CSVFieldDelim", "CSVFIELDDELIM", K::Text, 1, "", false, nullptr, &V::CSVFieldDelim},
};

// Used when no C0Format is stored, and again on saving when the default format was left blank.
constexpr const char* kDefaultCodeFormat = "p c";

// Numbers are stored as decimal text; a text that is no number reads as 0.
std::int32_t WholeNumber(const std::string& text)
{
    // The fraction is dropped, so 12.9 becomes 12. The negated comparison refuses NaN as well as
    // values too large for 32 bits, for which the cast would be undefined: 3000000000 reads as 0.
    double value = 0;
    if (!platform::eval::ReadsAsNumber(text, &value) || !(std::fabs(value) < 2147483648.0)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::trunc(value));
}

// Limits a text to its option's width, where width 0 means no limit. Clipping comes last so that
// blanks left at the end by the cut go too.
std::string Cut(std::string text, std::size_t width)
{
    if (width > 0 && text.size() > width) {
        text.resize(width);
    }
    return km::services::Clip(text);
}

// Code formats are stored in numbered pairs: n = 3 gives C3Code and C3Format. Number 0 is kept for
// the default format.
std::string CodeKey(int n, const char* what)
{
    return "C" + std::to_string(n) + what;
}

// Replaces the whole table with the default format and the given codes. Rows are keyed on the
// lower-case code, so case does not affect their order and Default need not come first: a code BFD
// sorts ahead of it.
void RebuildCodeFormats(const GlobalOptionFields& fields)
{
    CODEFORMATQ.free();
    auto add = [](std::string_view code, std::string_view format) {
        CODEFORMATQ.clearRecord();
        CODEFORMATQ.rec.CODE = code;
        CODEFORMATQ.rec.FORMAT = format;
        CODEFORMATQ.rec.KEYCODE = km::services::Lower(CODEFORMATQ.rec.CODE.str());
        CODEFORMATQ.add(platform::tables::Key<CodeFormatRecord>{platform::tables::Asc<&CodeFormatRecord::KEYCODE>});
    };
    add("Default", fields.defaultFormat);
    for (const CodeFormatRecord& row : fields.codes) {
        add(row.CODE.str(), row.FORMAT.str());
    }
}

} // namespace

std::span<const OptionDef> OptionTable()
{
    return kOptions;
}

void LoadGlobalOptions(GlobalOptionFields& fields)
{
    GlobalOptionValues& v = fields.values;
    for (const OptionDef& o : kOptions) {
        std::string stored = GetSetting(kOptionsSection, o.key, o.fallback);
        // Unscrambling has to come before the cut, since the width applies to the plain text.
        if (o.scrambled) {
            stored = km::services::UnscrambleText(stored);
        }
        // Each table row sets either the text or the number member pointer and leaves the other
        // null, so this test alone picks the member to fill.
        if (o.text != nullptr) {
            v.*o.text = Cut(stored, o.width);
        } else {
            v.*o.number = WholeNumber(stored);
        }
    }
    fields.localeAtLoad = v.Locale;

    // Emptied first so that loading into the same fields again does not append the codes twice.
    fields.codes.clear();
    fields.defaultFormat = Cut(GetSetting(kOptionsSection, "C0Format", kDefaultCodeFormat), 20);
    for (int n = 1; n <= kMaxCodeFormats; ++n) {
        const std::string code = GetSetting(kOptionsSection, CodeKey(n, "Code"), "");
        // The first blank code ends the list. With C1Code and C2Code filled and C3Code blank, two
        // rows are loaded even if C4Code holds something.
        if (km::services::IsBlank(code)) {
            break;
        }
        CodeFormatRecord row;
        row.CODE = code;
        row.FORMAT = GetSetting(kOptionsSection, CodeKey(n, "Format"), "");
        row.KEYCODE = km::services::Lower(row.CODE.str());
        fields.codes.push_back(row);
    }
    // Derived from the two texts and not stored: one of them being filled is enough to clear it.
    fields.smtpNoAuthentication = km::services::IsBlank(v.SmtpUser) && km::services::IsBlank(v.SmtpPass);
}

// Writes every option in the table, changed or not, and then makes the new values current for the
// running program. The fields are not const because a blank default format is filled in for the
// caller as well.
void SaveGlobalOptions(GlobalOptionFields& fields)
{
    const GlobalOptionValues& v = fields.values;
    for (const OptionDef& o : kOptions) {
        // The mirror of loading: cut the plain text first, then scramble it. Cutting scrambled
        // text could leave something that no longer unscrambles to what was typed.
        std::string text = o.text != nullptr ? Cut(v.*o.text, o.width) : std::to_string(v.*o.number);
        if (o.scrambled) {
            text = km::services::ScrambleText(text);
        }
        PutSetting(kOptionsSection, o.key, text);
    }

    // The struct is copied whole, numbers included, and its texts are then cut to the stored
    // widths, so this session sees the same texts as a later load.
    Options = v;
    for (const OptionDef& o : kOptions) {
        if (o.text != nullptr) {
            Options.*o.text = Cut(v.*o.text, o.width);
        }
    }
    // The ports get a second, narrower cut in the global values only; the settings written above
    // keep the table's width.
    Options.FtpPort = Cut(Options.FtpPort, kPortWidth);
    Options.SmtpPort = Cut(Options.SmtpPort, kPortWidth);
    km::services::ClearTypeOption = Options.ClearType; // what every window applies when it opens
    km::services::CharsetOption = Options.Charset;

    // Compared with the locale at load, which saving does not update. A second save without a new
    // load therefore still reports the change made before the first.
    LocaleChanged = !km::services::SameText(v.Locale, fields.localeAtLoad);

    // Done before both the write and the rebuild, so the stored default and the one in CODEFORMATQ
    // agree.
    if (km::services::IsBlank(fields.defaultFormat)) {
        fields.defaultFormat = kDefaultCodeFormat;
    }
    PutSetting(kOptionsSection, "C0Format", fields.defaultFormat);
    int n = 0;
    for (const CodeFormatRecord& row : fields.codes) {
        ++n;
        PutSetting(kOptionsSection, CodeKey(n, "Code"), row.CODE.str());
        PutSetting(kOptionsSection, CodeKey(n, "Format"), row.FORMAT.str());
    }
    // If three codes were stored and two remain, this blanks C3Code. The old C3Format stays in the
    // settings but is not read, because loading stops at the blank code.
    PutSetting(kOptionsSection, CodeKey(n + 1, "Code"), ""); // ends the list when it is read back
    RebuildCodeFormats(fields);
}

void ResetCodeFormats()
{
    // Works from freshly constructed fields, so the table holds just the Default row plus any
    // codes those fields start with. The stored settings and Options are left as they are.
    RebuildCodeFormats(GlobalOptionFields{});
}

} // namespace km::editing
