// The publishing files the user can add to or override: page templates (with the menu header each
// one begins with), style files and effect scripts. Each kind lives in the user's folder, named by
// a global option, and in a folder below the program folder; the user's file of a name wins.
#include "keelmark/publishing/template_lists.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "keelmark/publishing/publishing_files.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"

namespace km::publishing {

TemplateNameTable TEMPLATENAMEQ;
NamedFileTable STYLENAMEQ;
NamedFileTable SCRIPTNAMEQ;
FileLineTable STYLEQ;
FileLineTable SCRIPTQ;

namespace {

namespace sv = km::services;
using sv::Clip;
using sv::IsBlank;
using sv::SameText;
using sv::Translate;

// ---- The places of each kind of file -----------------------------------------------------------

// One kind of publishing file listed by name: its program subfolder, its file pattern and the word
// of its log line.
struct NamedFileKind {
    std::string_view subfolder;
    std::string_view pattern;
    std::string_view word;
};
constexpr NamedFileKind kStyles{"styles", "*.htm", "styles"};
constexpr NamedFileKind kScripts{"javascript", "*.js", "effects"};
constexpr std::string_view kTemplatesFolder = "templates";
constexpr std::string_view kLibraryList = "libraries.txt";

// "Loaded <n> <what> from <folder>".
void LogLoaded(std::size_t count, std::string_view what, const std::string& folder, bool translated)
{
    const std::string from = std::string(what) + " from";
    sv::AddToLog((translated ? Translate("Loaded") : std::string("Loaded")) + " " + std::to_string(count) + " " +
                 (translated ? Translate(from) : from) + " " + folder);
}

// ---- Template headers ---------------------------------------------------------------------------

// Templates that the Publish menu offers only while an interface switch is on.
struct HiddenTemplate {
    std::string_view fileName;
    std::int32_t uiSwitch; // uiProp number
};
constexpr std::int32_t kSwitchApple = 6;
constexpr std::int32_t kSwitchNatPub = 14;
constexpr HiddenTemplate kHiddenTemplates[] = {
    {"Flight assignments.htm", kSwitchApple}, {"Nat placings.htm", kSwitchNatPub},
    {"Nat standings.htm", kSwitchNatPub},     {"Nat results.htm", kSwitchNatPub},
    {"Nat leaderboard.htm", kSwitchNatPub},
};

bool HiddenBySwitch(std::string_view fileName)
{
    for (const HiddenTemplate& hidden : kHiddenTemplates) {
        if (SameText(hidden.fileName, fileName)) {
            return km::series::uiProp(hidden.uiSwitch) == 0;
        }
    }
    return false;
}

// The number a header value stands for; a value that is not a number is 0.
double HeaderNumber(std::string_view value)
{
    return sv::IsNumberText(value) ? sv::TextToReal(value) : 0;
}
// A switch's number; one beyond the 32-bit range is held at its nearest end (the switches only ask
// whether it is 0), which also keeps the conversion defined.
long HeaderInteger(std::string_view value)
{
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<long>(std::clamp(HeaderNumber(value), kLow, kHigh));
}
std::string Bracketed(std::string_view line)
{
    return sv::FieldAt("()", line, 2);
}
std::string Quoted(std::string_view line)
{
    return sv::FieldAt("'", line, 2);
}

// Applies one header line to the row. False when the line ends the header.
bool ApplyHeaderLine(TemplateNameRecord& row, std::string_view line)
{
    // The keywords are tried in this order; the first one found decides the line.
    const auto has = [line](std::string_view keyword) { return line.find(keyword) != std::string_view::npos; };
    if (has("template.setmenurank")) {
        row.RANK = HeaderNumber(Bracketed(line));
    } else if (has("template.setmenutext")) {
        row.TEXT = Quoted(line).substr(0, 100);
    } else if (has("template.setmenumsg")) {
        row.MSG = Quoted(line).substr(0, 500);
    } else if (has("template.setdisabled")) {
        row.DISABLED = HeaderInteger(Bracketed(line));
    } else if (has("template.setsepafter")) {
        row.SEPAFTER = HeaderInteger(Bracketed(line));
    } else if (has("template.setsepbefore")) {
        row.SEPBEFORE = HeaderInteger(Bracketed(line));
    } else if (has("template.end")) {
        return false;
    }
    return true;
}

bool AlreadyListed(std::string_view fileName)
{
    return std::any_of(TEMPLATENAMEQ.rows.begin(), TEMPLATENAMEQ.rows.end(), [fileName](const TemplateNameRecord& r) {
        return SameText(sv::FileNameOf("", r.FILEPATH), fileName);
    });
}

// Adds the templates of one folder listing (full names, in listing order) to TEMPLATENAMEQ and
// gives the number added. A template that cannot be opened ends the listing there.
std::size_t ReadTemplateHeaders(const std::vector<std::string>& listing, const std::string& folder)
{
    std::size_t added = 0;
    long position = 0;
    for (const std::string& file : listing) {
        ++position;
        const std::string fileName = sv::FileNameOf("", file);
        if (AlreadyListed(fileName) || HiddenBySwitch(fileName)) {
            continue;
        }
        TemplateNameRecord row;
        row.FILEPATH = JoinPath(folder, fileName);
        row.TEXT = fileName;
        row.MSG = fileName;
        row.RANK = static_cast<double>(position);
        LineFile header;
        if (!header.open(row.FILEPATH)) {
            break;
        }
        std::string line;
        while (header.next(line) && ApplyHeaderLine(row, Clip(sv::LeftJustify(line)))) {
            // each header line sets its part of the row, up to "template.end"
        }
        TEMPLATENAMEQ.rec = row;
        TEMPLATENAMEQ.add();
        ++added;
    }
    return added;
}

std::size_t ListTemplates(const std::string& folder)
{
    const std::vector<std::string> listing = platform::files::ListFiles(folder, "*.htm");
    return listing.empty() ? 0 : ReadTemplateHeaders(listing, folder);
}

// ---- Styles and effects -------------------------------------------------------------------------

bool NameListed(const NamedFileTable& list, std::string_view name)
{
    return std::any_of(list.rows.begin(), list.rows.end(),
                       [name](const NamedFileRecord& r) { return SameText(r.STR, name); });
}

// Refills a list of styles or effects: every file of the user's folder, then the program's files of
// names not listed yet; sorted by name, byte for byte.
void LoadNamedFiles(NamedFileTable& list, const std::string& userFolder, const NamedFileKind& kind)
{
    list.free();
    const auto addFiles = [&](const std::string& folder, bool skipListed) {
        for (const std::string& file : platform::files::ListFiles(folder, kind.pattern)) {
            const std::string fileName = sv::FileNameOf("", file);
            const std::string name = sv::ChangeExtension("", fileName).substr(0, 100);
            if (skipListed && NameListed(list, name)) {
                continue;
            }
            list.rec.STR = name;
            list.rec.PATH = JoinPath(folder, fileName);
            list.add();
        }
    };
    if (!IsBlank(userFolder)) {
        const std::string folder = Clip(userFolder);
        addFiles(folder, false);
        LogLoaded(list.records(), kind.word, folder, true);
    }
    const std::size_t before = list.records();
    const std::string programFolder = ProgramSubfolder(kind.subfolder);
    addFiles(programFolder, true);
    LogLoaded(list.records() - before, kind.word, programFolder, true);
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const NamedFileRecord& a, const NamedFileRecord& b) { return a.STR < b.STR; });
}

// The path of a named style or effect, or empty when the list does not hold the name.
std::string PathOfName(const NamedFileTable& list, std::string_view name)
{
    if (IsBlank(name)) {
        return {};
    }
    const auto row = std::find_if(list.rows.begin(), list.rows.end(),
                                  [name](const NamedFileRecord& r) { return SameText(r.STR, name); });
    return row == list.rows.end() ? std::string() : row->PATH;
}

// Refills `lines` from an opened file.
void ReadLinesInto(FileLineTable& lines, LineFile& file)
{
    std::string line;
    while (file.next(line)) {
        lines.rec.STR = line;
        lines.add();
        sv::SpinBusyCursor();
    }
}

} // namespace

// ---- The operations ----------------------------------------------------------------------------

void LoadTemplates()
{
    TEMPLATENAMEQ.free();
    const std::string& userFolder = sv::Options.MyTemplatesPath;
    if (!IsBlank(userFolder)) {
        const std::string folder = Clip(userFolder);
        LogLoaded(ListTemplates(folder), "templates", folder, true);
    }
    const std::string programFolder = ProgramSubfolder(kTemplatesFolder);
    LogLoaded(ListTemplates(programFolder), "templates", programFolder, false);
    std::stable_sort(TEMPLATENAMEQ.rows.begin(), TEMPLATENAMEQ.rows.end(),
                     [](const TemplateNameRecord& a, const TemplateNameRecord& b) { return a.RANK < b.RANK; });
}

void LoadStyles()
{
    LoadNamedFiles(STYLENAMEQ, sv::Options.MyStylesPath, kStyles);
}

void LoadScriptNames()
{
    LoadNamedFiles(SCRIPTNAMEQ, sv::Options.MyScriptsPath, kScripts);
}

void LoadStyleLines(std::string_view styleName)
{
    STYLEQ.free();
    LineFile file;
    if (const std::string path = PathOfName(STYLENAMEQ, styleName); !path.empty() && file.open(path)) {
        ReadLinesInto(STYLEQ, file);
    }
}

void LoadScriptLines(std::string_view effectName)
{
    SCRIPTQ.free();
    LineFile file;
    if (IsBlank(effectName)) {
        // The library list: the user's, else (also when the user's is missing) the program's.
        const std::string programList = JoinPath(ProgramSubfolder(kScripts.subfolder), kLibraryList);
        const std::string& userFolder = sv::Options.MyScriptsPath;
        bool opened = false;
        if (IsBlank(userFolder)) {
            opened = file.open(programList);
        } else {
            opened = file.open(JoinPath(Clip(userFolder), kLibraryList)) || (file.notFound() && file.open(programList));
        }
        if (opened) {
            ReadLinesInto(SCRIPTQ, file);
        }
        return;
    }
    const std::string path = PathOfName(SCRIPTNAMEQ, effectName);
    if (path.empty()) {
        return;
    }
    if (!file.open(path)) {
        if (file.notFound()) {
            sv::MyMessage(path + " " + Translate("Not Found!"));
        }
        return;
    }
    ReadLinesInto(SCRIPTQ, file);
}

void ResetTemplateLists()
{
    TEMPLATENAMEQ.clear();
    STYLENAMEQ.clear();
    SCRIPTNAMEQ.clear();
    STYLEQ.clear();
    SCRIPTQ.clear();
}

} // namespace km::publishing
