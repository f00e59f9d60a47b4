// Reading and writing the locale file and reading its message file.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/line_text.h"

namespace km::services {
namespace {

constexpr std::size_t kLocaleLineLength = 1160;
constexpr std::size_t kMessageLineLength = 10000;
constexpr std::size_t kSectionWidth = 38;
constexpr std::size_t kTypeColumn = 16;
constexpr std::size_t kMessageKeyEnd = 150;
constexpr std::size_t kMessageTextEnd = 500;
constexpr std::size_t kMessageKeyWidth = 99;
constexpr char kObsoleteSection[] = "Obsolete";

// Type names that older files wrote, some cut to ten characters.
struct OldTypeName {
    const char* old;
    const char* current;
};
constexpr std::array<OldTypeName, 11> kOldTypeNames{{
    {"MENU BAR", "MENUBAR"},
    {"MENU BAR-T", "MENUBAR-TIP"},
    {"RADIO", "RADIOBUTTON"},
    {"RADIO-TIP", "RADIOBUTTON-TIP"},
    {"CHECKBOX-T", "CHECKBOX-TIP"},
    {"DROPCOMBO-", "DROPCOMBO-TIP"},
    {"DROPLIST-T", "DROPLIST-TIP"},
    {"CHECK", "CHECKBOX"},
    {"CHECK-TIP", "CHECKBOX-TIP"},
    {"ENTRY", "FIELD"},
    {"ENTRY-TIP", "FIELD-TIP"},
}};
// An old name that stood for both radio buttons and their tips: such entries cannot be kept.
constexpr char kAmbiguousRadioType[] = "RADIOBUTTO";

std::string LocaleFileName()
{
    return FullPathName(Clip(Options.Locale));
}

void LocaleFileMessage(const std::string& lead, const std::string& fileName, const platform::files::FileError& error)
{
    PlainMessage(lead + fileName + " - " + error.reason());
}

// A line as the reader takes it: control characters out, leading blanks off.
std::string Cleaned(std::string line)
{
    StripControlChars(line, false);
    return LeftJustify(line);
}

std::string ReplacedAll(std::string text, std::string_view find, std::string_view by)
{
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + by.size())) {
        text.replace(at, find.size(), by);
    }
    return text;
}

// ---- Reading the locale file

struct LocaleReading {
    platform::files::LineTextReader reader{kLocaleLineLength};
    std::string window;
    bool radioWarned = false;
};

// The current type name of an old one; converting sets LocaleUpdated.
std::string CurrentTypeName(const std::string& type)
{
    for (const OldTypeName& name : kOldTypeNames) {
        if (SameText(type, name.old)) {
            LocaleUpdated = true;
            return name.current;
        }
    }
    return type;
}

// Splits an entry line ("TYPE : key" or "TYPE : key = translation"); for the two-line form the next
// line gives the translation. False when the line or its translation line is not an entry.
bool ReadEntry(LocaleReading& in, const std::string& line, LocaleEntry& entry)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    entry.TYP = line.substr(0, std::min<std::size_t>(colon, LocaleTable::kTypWidth));
    const std::size_t equals = line.find('=', colon + 1);
    if (equals != std::string::npos) {
        entry.ENG = line.substr(colon + 1, equals - colon - 1);
        entry.LOC = line.substr(equals + 1);
        return true;
    }
    entry.ENG = line.substr(colon + 1);
    std::string next;
    if (!in.reader.next(next)) {
        return false;
    }
    next = Cleaned(std::move(next));
    if (next.empty() || next.front() != '=') {
        return false; // the key line and this line are both lost
    }
    entry.LOC = next.substr(1, LocaleTable::kLocWidth);
    return true;
}

void KeepEntry(LocaleReading& in, LocaleEntry entry)
{
    if (SameText(entry.TYP, kAmbiguousRadioType)) {
        if (!in.radioWarned) {
            in.radioWarned = true;
            LocaleUpdated = true;
            MyMessage(Translate("Due to previous bug you will (probably) need to translate the radio button and radio "
                                "button tip text again in your locale file, apologies."));
        }
        return;
    }
    entry.TYP = CurrentTypeName(Trimmed(entry.TYP));
    if (SameText(in.window, kObsoleteSection)) {
        return; // entries no window met last time are not carried further
    }
    entry.WIN = in.window;
    entry.DEL = 1;
    entry.FEQ = 0;
    LOCALEQ.insert(std::move(entry));
}

// False when the file could not be read at all.
bool ReadLocaleFile(const std::string& fileName)
{
    LocaleReading in;
    if (const auto error = in.reader.open(fileName); error.failed()) {
        LocaleFileMessage(Translate("Locale file - "), fileName, error);
        return false;
    }
    std::string line;
    while (in.reader.next(line)) {
        SpinBusyCursor();
        if (IsBlank(line)) {
            continue;
        }
        line = Cleaned(std::move(line));
        const std::string clipped = Clip(line);
        if (!clipped.empty() && clipped.front() == '[' && clipped.back() == ']') {
            // Kept as the table keeps a window key, so that "[ Obsolete]" is the obsolete section too.
            in.window = Trimmed(clipped.substr(1, std::min(clipped.size() - 2, kSectionWidth)));
            continue;
        }
        LocaleEntry entry;
        if (ReadEntry(in, line, entry)) {
            KeepEntry(in, std::move(entry));
        }
    }
    if (in.reader.error().code == platform::files::kFileNotOpen) {
        LocaleFileMessage("Locale file - ", fileName, in.reader.error());
        return false;
    }
    return true;
}

// ---- Reading the message file

// A message line's text: from its second character up to `end`, without trailing blanks, "<10>" a
// line feed and "<13>" a carriage return.
std::string MessageText(const std::string& line, std::size_t end)
{
    std::string text = Clip(line.substr(1, end - 1));
    text = ReplacedAll(std::move(text), "<10>", "\n");
    return ReplacedAll(std::move(text), "<13>", "\r");
}

void ReadMessageFile(const std::string& fileName)
{
    platform::files::LineTextReader reader(kMessageLineLength);
    if (const auto error = reader.open(fileName); error.failed()) {
        if (error.code != platform::files::kFileNotFound && error.code != platform::files::kPathNotFound) {
            LocaleFileMessage(Translate("Locale file - "), fileName, error);
        }
        return;
    }
    std::string key;
    std::string line;
    while (reader.next(line)) {
        SpinBusyCursor();
        if (IsBlank(line)) {
            continue;
        }
        StripControlChars(line, false); // leading blanks stay: "-" and "=" stand in the first column
        if (line.front() == '-') {
            key = MessageText(line, kMessageKeyEnd);
            key.resize(std::min(key.size(), kMessageKeyWidth));
        } else if (line.front() == '=') {
            LOCALEMQ.add(key, MessageText(line, kMessageTextEnd));
        }
    }
    AddToLog("Loaded " + std::to_string(LOCALEMQ.records()) + " locale messages from " + fileName);
}

// ---- Writing

// An entry as two lines (the key, then the translation) and a blank line; the type takes at least its
// column, a longer one stands whole. A key line that would read as a section (a type that begins with
// "[" and a key that ends with "]") carries its translation on the same line instead, which then ends
// with the translation, never with "]": such an entry was read from that form.
void WriteEntry(platform::files::LineTextWriter& out, const LocaleEntry& e, platform::files::FileError& error)
{
    std::string type = e.TYP;
    if (type.size() < kTypeColumn) {
        type.resize(kTypeColumn, ' ');
    }
    const bool readsAsSection = !e.TYP.empty() && e.TYP.front() == '[' && !e.ENG.empty() && e.ENG.back() == ']';
    const std::vector<std::string> lines =
        readsAsSection ? std::vector<std::string>{type + " : " + e.ENG + " = " + e.LOC, std::string()}
                       : std::vector<std::string>{type + " : " + e.ENG, std::string(kTypeColumn, ' ') + " = " + e.LOC,
                                                  std::string()};
    for (const std::string& line : lines) {
        if (!error.failed()) {
            error = out.writeLine(line);
        }
    }
}

void WriteSectionLine(platform::files::LineTextWriter& out, const std::string& section,
                      platform::files::FileError& error)
{
    for (const std::string& line : {std::string(), "[" + section + "]", std::string()}) {
        if (!error.failed()) {
            error = out.writeLine(line);
        }
    }
}

// The entries in the order of the file: window, then control, then type name. The table itself
// keeps its lookup order.
std::vector<const LocaleEntry*> EntriesInFileOrder()
{
    std::vector<const LocaleEntry*> order;
    order.reserve(LOCALEQ.rows.size());
    for (const LocaleEntry& e : LOCALEQ.rows) {
        order.push_back(&e);
    }
    std::stable_sort(order.begin(), order.end(), [](const LocaleEntry* a, const LocaleEntry* b) {
        return std::tie(a->WIN, a->FEQ, a->TYP) < std::tie(b->WIN, b->FEQ, b->TYP);
    });
    return order;
}

platform::files::FileError WriteLocaleFile(platform::files::LineTextWriter& out)
{
    platform::files::FileError error;
    const std::vector<const LocaleEntry*> order = EntriesInFileOrder();
    std::string previous;
    bool first = true;
    for (const LocaleEntry* e : order) {
        if (e->DEL != 0) {
            continue;
        }
        SpinBusyCursor();
        // Window keys are told apart byte for byte, as the table looks them up: "[WinA]" and "[wina]"
        // stay two sections.
        if (first || e->WIN != previous) {
            WriteSectionLine(out, e->WIN, error);
            previous = e->WIN;
            first = false;
        }
        WriteEntry(out, *e, error);
    }
    WriteSectionLine(out, kObsoleteSection, error);
    for (const LocaleEntry* e : order) {
        if (e->DEL != 0) {
            SpinBusyCursor();
            WriteEntry(out, *e, error);
        }
    }
    return error;
}

} // namespace

void LoadLocale()
{
    LOCALEQ.clear();
    LOCALEMQ.clear();
    if (IsBlank(Options.Locale)) {
        return;
    }
    const std::string fileName = LocaleFileName();
    const bool read = ReadLocaleFile(fileName);
    ClearBusyCursor();
    if (!read) {
        LocaleNotSavable = true;
        return;
    }
    AddToLog("Loaded " + std::to_string(LOCALEQ.records()) + " locale entries from " + fileName);
    ReadMessageFile(LocaleMessageFileName(fileName));
    ClearBusyCursor();
}

void SaveLocale()
{
    if (IsBlank(Options.Locale)) {
        MyMessage(Translate("Cannot save locale - no filename"));
        return;
    }
    if (LOCALEQ.rows.empty()) {
        MyMessage(Translate("Cannot save locale - no records"));
        return;
    }
    if (LocaleNotSavable || LocaleChanged) {
        MyMessage(Translate("Cannot save locale - filename was changed"));
        return;
    }
    const std::string fileName = LocaleFileName();
    platform::files::LineTextWriter out(0);
    // The new text goes to a file of its own and replaces the old one only when it is whole, so a
    // failed write leaves the translator's file as it was.
    platform::files::FileError error = out.create(fileName);
    if (!error.failed()) {
        error = WriteLocaleFile(out);
    }
    if (!error.failed()) {
        error = out.commit();
    } else {
        out.abandon();
    }
    ClearBusyCursor();
    if (error.failed()) {
        LocaleFileMessage("Locale file - ", fileName, error);
    }
}

} // namespace km::services
