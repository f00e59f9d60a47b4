/*
 * Keeps translated window texts in one sorted table and turns texts into the keys and stored forms
 * that table uses. An English text becomes a key, the lookup finds its row by window, type and
 * key, and the stored translation gets its line breaks back on the way out. A lookup also writes:
 * it marks the row as met, and saving uses those marks to order entries and to separate obsolete
 * ones. The table, flags and counts are globals shared with the loading and saving code, so
 * entries must be loaded before lookups mean anything.
 */
#include "keelmark/services/locale.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "keelmark/services/file_names.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"

namespace km::services {

LocaleTable LOCALEQ;
bool LocaleNotSavable = false;
bool LocaleUpdated = false;
std::int32_t NewLocaleItems = 0;
std::int32_t ObsoleteLocaleItems = 0;

namespace {

constexpr std::size_t kKeyLength = 64;
constexpr std::size_t kPipeTextWidth = 1000;

std::string_view Clipped(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view LeftJustified(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// A field as the table holds it: without leading blanks, cut at its width, without trailing blanks.
std::string Field(std::string_view text, std::size_t width)
{
    return std::string(Clipped(LeftJustified(text).substr(0, width)));
}

// Returns references into the entry, so the result must not outlive it. Insertion and lookup have
// to compare these three fields in the same order, or the binary search misses rows.
auto KeyOf(const LocaleEntry& e)
{
    return std::tie(e.WIN, e.TYP, e.ENG);
}

struct KindName {
    int kind;
    const char* name;
};
// These names are stored in the locale file as entry types and matched byte for byte. Renaming one
// orphans existing entries unless the reader also converts the old name.
constexpr std::array<KindName, 19> kTypeNames{{
    {kKindString, "STRING"},     {kKindField, "FIELD"},
    {kKindButton, "BUTTON"},     {kKindPrompt, "PROMPT"},
    {kKindOption, "OPTION"},     {kKindCheckBox, "CHECKBOX"},
    {kKindGroup, "GROUP"},       {kKindList, "LIST"},
    {kKindCombo, "COMBO"},       {kKindSpin, "SPIN"},
    {kKindText, "TEXT"},         {kKindMenu, "MENU"},
    {kKindItem, "ITEM"},         {kKindRadioButton, "RADIOBUTTON"},
    {kKindMenuBar, "MENUBAR"},   {kKindWindow, "WINDOW"},
    {kKindDropList, "DROPLIST"}, {kKindDropCombo, "DROPCOMBO"},
    {kKindTab, "TAB"},
}};

} // namespace

// ---- The table

void LocaleTable::insert(LocaleEntry entry)
{
    // The fields take their stored form before the search, because the position must be computed
    // from the same text that later lookups compare.
    entry.WIN = Field(entry.WIN, kWinWidth);
    entry.TYP = Field(entry.TYP, kTypWidth);
    entry.ENG = Field(entry.ENG, kEngWidth);
    entry.LOC = Field(entry.LOC, kLocWidth);
    const auto at = std::upper_bound(rows.begin(), rows.end(), entry,
                                     [](const LocaleEntry& a, const LocaleEntry& b) { return KeyOf(a) < KeyOf(b); });
    rows.insert(at, std::move(entry));
}

// Arguments lose only trailing blanks here, so leading blanks or text beyond the column width
// prevent a match. Among duplicates the earliest inserted row wins. The pointer refers into the
// rows, and a later insert can invalidate it.
LocaleEntry* LocaleTable::find(std::string_view win, std::string_view typ, std::string_view eng)
{
    const std::tuple<std::string_view, std::string_view, std::string_view> key{Clipped(win), Clipped(typ),
                                                                               Clipped(eng)};
    const auto at = std::lower_bound(rows.begin(), rows.end(), key, [](const LocaleEntry& row, const auto& k) {
        return std::tuple<std::string_view, std::string_view, std::string_view>(row.WIN, row.TYP, row.ENG) < k;
    });
    if (at == rows.end() || at->WIN != std::get<0>(key) || at->TYP != std::get<1>(key) || at->ENG != std::get<2>(key)) {
        return nullptr;
    }
    return &*at;
}

void ResetLocale()
{
    LOCALEQ.clear();
    LocaleNotSavable = false;
    LocaleUpdated = false;
    NewLocaleItems = 0;
    ObsoleteLocaleItems = 0;
}

// ---- Control kinds

std::string ControlTypeName(int kind, std::string_view suffix)
{
    for (const KindName& k : kTypeNames) {
        if (k.kind == kind) {
            return k.name + Trimmed(suffix);
        }
    }
    return "UNKNOWN " + std::to_string(kind);
}

bool HasLocaleText(int kind)
{
    switch (kind) {
    case kKindString:
    case kKindButton:
    case kKindPrompt:
    case kKindOption:
    case kKindCheckBox:
    case kKindGroup:
    case kKindMenu:
    case kKindItem:
    case kKindRadioButton:
    case kKindWindow:
    case kKindTab:
        return true;
    default:
        return false;
    }
}

bool HasLocaleTip(int kind)
{
    switch (kind) {
    case kKindField:
    case kKindButton:
    case kKindCheckBox:
    case kKindList:
    case kKindCombo:
    case kKindSpin:
    case kKindRadioButton:
        return true;
    default:
        return false;
    }
}

// ---- Texts

std::string LocaleTextKey(std::string_view text)
{
    // An equals sign would split the entry line in the wrong place when the file is read back,
    // hence the underscore. Outer blanks go first, so they leave no underscores: " A = B&C " gives
    // "A___BC". Dropped ampersands don't count towards the length limit.
    std::string key;
    for (const char c : Clipped(LeftJustified(text))) {
        if (key.size() == kKeyLength) {
            break;
        }
        if (c == '&') {
            continue;
        }
        // The unsigned cast keeps bytes above 127 from comparing as negative and turning into
        // underscores.
        const bool blankOrControl = static_cast<unsigned char>(c) <= ' ';
        key += (c == '=' || blankOrControl) ? '_' : c;
    }
    return key;
}

std::string CrLfToPipe(std::string_view text)
{
    std::string out;
    for (const char c : LeftJustified(text)) {
        if (out.size() == kPipeTextWidth) {
            break;
        }
        if (c == '\n') {
            out += '|';
        } else if (c != '\r') {
            out += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
        }
    }
    return std::string(Clipped(out));
}

std::string PipeToCrLf(std::string_view text)
{
    std::string out;
    for (const char c : LeftJustified(text)) {
        if (c == '|') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    // The cut follows the expansion, so each line break counts as two characters: "a|b" takes
    // four.
    out.resize(std::min(out.size(), kPipeTextWidth));
    return std::string(Clipped(out));
}

// ---- Entries

std::string FindLocaleEntry(std::string_view text, std::string_view typeName, std::string_view windowKey,
                            std::int32_t control)
{
    LocaleEntry* found = LOCALEQ.find(Field(windowKey, LocaleTable::kWinWidth), Field(typeName, LocaleTable::kTypWidth),
                                      LocaleTextKey(text));
    if (found == nullptr) {
        return {};
    }
    // Loaded entries start as obsolete, and this clears the mark even when the translation is
    // blank. An empty result therefore does not prove that the entry is missing.
    found->DEL = 0;
    if (found->FEQ == 0) {
        found->FEQ = control;
    }
    return PipeToCrLf(found->LOC);
}

void AddLocaleEntry(std::string_view text, std::string_view keyText, std::string_view typeName,
                    std::string_view windowKey, std::int32_t control)
{
    // The new entry counts as in use by default. No check for an existing key is made, so look it
    // up first; a duplicate would be counted but never found.
    LocaleEntry entry;
    entry.WIN = std::string(windowKey);
    entry.TYP = std::string(typeName);
    entry.ENG = LocaleTextKey(keyText);
    entry.LOC = CrLfToPipe(text);
    entry.FEQ = control;
    LOCALEQ.insert(std::move(entry));
    ++NewLocaleItems;
}

std::int32_t CountObsoleteLocaleEntries()
{
    return static_cast<std::int32_t>(
        std::count_if(LOCALEQ.rows.begin(), LOCALEQ.rows.end(), [](const LocaleEntry& e) { return e.DEL != 0; }));
}

// ---- Files

std::string LocaleMessageFileName(std::string_view localeFile)
{
    const std::size_t nameStart =
        localeFile.find_last_of('/') == std::string_view::npos ? 0 : localeFile.find_last_of('/') + 1;
    // Only a dot after the last slash starts an extension: "lang.d/fr" gives "lang.d/frM", and
    // "fr.v2.txt" gives "fr.v2M.txt".
    const std::size_t dot = localeFile.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) {
        return std::string(localeFile) + "M";
    }
    return std::string(localeFile.substr(0, dot)) + "M" + std::string(localeFile.substr(dot));
}

} // namespace km::services
