#pragma once

// The window texts of the user's language: the locale file named by the Locale option, read into
// LOCALEQ at start-up and rewritten at exit when texts were added or fell out of use; beside it the
// message file, read into LOCALEMQ (translate.h). A translator edits the translations; the program
// adds the texts the file lacks (with the English text as translation) and moves those no window uses
// any more to the file's "[Obsolete]" section, from where the next save drops them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/services/uq.h"

namespace km::services {

// One window text: identified by (WIN, TYP, ENG), compared byte for byte without trailing blanks.
struct LocaleEntry {
    std::string WIN;      // 40, the window key
    std::string TYP;      // 20, the control type name, "-TIP" appended for a tool tip
    std::int32_t FEQ = 0; // the control where the entry was met in this run; 0 not met yet
    std::string ENG;      // 100, the text key of the English text (LocaleTextKey)
    std::string LOC;      // 1000, the translation, line breaks as "|"
    std::int32_t DEL = 0; // 1 not met in this run (obsolete so far), 0 in use
};

// Kept in (WIN, TYP, ENG) order, so that a lookup never scans the table.
struct LocaleTable : RecordList<LocaleEntry> {
    static constexpr std::size_t kWinWidth = 40;
    static constexpr std::size_t kTypWidth = 20;
    static constexpr std::size_t kEngWidth = 100;
    static constexpr std::size_t kLocWidth = 1000;

    // Inserts the entry after any with the same key; its texts are cut at their widths and clipped.
    void insert(LocaleEntry entry);
    // The first entry with this key, or nullptr.
    LocaleEntry* find(std::string_view win, std::string_view typ, std::string_view eng);
};

extern LocaleTable LOCALEQ;

// ---- Run-time flags and counts
extern bool LocaleNotSavable;            // the file could not be read: never overwrite it
extern bool LocaleUpdated;               // old type names were converted while reading
extern std::int32_t NewLocaleItems;      // entries added in this run
extern std::int32_t ObsoleteLocaleItems; // entries no window met in the harvest
// LOCALEQ, the flags and the counts as a fresh process has them.
void ResetLocale();

// ---- Control kinds, by the program's own numbers
inline constexpr int kKindString = 2;
inline constexpr int kKindImage = 3;
inline constexpr int kKindBox = 6;
inline constexpr int kKindField = 8;
inline constexpr int kKindButton = 9;
inline constexpr int kKindPrompt = 10;
inline constexpr int kKindOption = 11;
inline constexpr int kKindCheckBox = 12;
inline constexpr int kKindGroup = 13;
inline constexpr int kKindList = 14;
inline constexpr int kKindCombo = 15;
inline constexpr int kKindSpin = 16;
inline constexpr int kKindText = 17;
inline constexpr int kKindMenu = 19;
inline constexpr int kKindItem = 20;
inline constexpr int kKindRadioButton = 21;
inline constexpr int kKindMenuBar = 22;
inline constexpr int kKindWindow = 25;
inline constexpr int kKindProgress = 27;
inline constexpr int kKindDropList = 33;
inline constexpr int kKindDropCombo = 34;
inline constexpr int kKindSheet = 37;
inline constexpr int kKindTab = 38;

// The type name of a kind ("BUTTON") followed by the trimmed suffix ("-TIP"); a kind without a name
// is "UNKNOWN " and its number, without the suffix.
std::string ControlTypeName(int kind, std::string_view suffix);
bool HasLocaleText(int kind); // kinds whose text is translated
bool HasLocaleTip(int kind);  // kinds whose tool tip is translated

// ---- Texts
// The key of an English text: leading blanks gone, "&" dropped, "=" and characters up to the blank
// made "_", at most 64 characters ("Cop&y text" gives "Copy_text").
std::string LocaleTextKey(std::string_view text);
// Line feeds become "|", carriage returns go, other control characters become blanks (1000 at most).
std::string CrLfToPipe(std::string_view text);
// Each "|" becomes CR LF (1000 at most).
std::string PipeToCrLf(std::string_view text);

// ---- Entries
// The translation of a text of a control (line breaks as CR LF), or blank. An entry found is marked
// as in use in this run, and remembers the first control it was met on.
std::string FindLocaleEntry(std::string_view text, std::string_view typeName, std::string_view windowKey,
                            std::int32_t control);
// Adds the text as a new entry keyed by keyText, counted in NewLocaleItems.
void AddLocaleEntry(std::string_view text, std::string_view keyText, std::string_view typeName,
                    std::string_view windowKey, std::int32_t control);
// The number of entries still flagged obsolete.
std::int32_t CountObsoleteLocaleEntries();

// ---- Files
// The message file beside a locale file: "M" before the file name's extension ("fr.txt" gives
// "frM.txt"; a dot in a folder name stays as it is); a name without extension gets "M" at its end.
std::string LocaleMessageFileName(std::string_view localeFile);
// Reads the locale file of the Locale option into LOCALEQ and its message file into LOCALEMQ.
void LoadLocale();
// Writes LOCALEQ to the locale file (through a new file that replaces the old one only once it is
// whole). Refuses, with a message, when there is no file name, no entry, or the file must not be
// overwritten.
void SaveLocale();

} // namespace km::services
