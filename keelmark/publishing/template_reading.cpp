// Reading a template into its lines: an include line is replaced by the lines of the file it
// names, looked up beside the file that holds the include, so includes nest.
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "keelmark/publishing/publishing_files.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

namespace sv = km::services;

constexpr std::string_view kIncludeCommand = "`html.include(";
// Deeper nesting than any template needs; it stops includes that go round in circles under names
// that do not look alike (links).
constexpr std::size_t kMaxIncludeDepth = 32;
// The lines that a page's includes may bring, far beyond any real template (the program's own bring
// a few dozen). Without a bound a few small files that each include the next twice make a page that
// doubles with every file. Every line read from an included file counts, include lines too, so that
// files holding nothing but includes are bounded as well.
constexpr std::size_t kMaxIncludedLines = 100000;

// One reading of a template with its includes.
struct TemplateReading {
    std::vector<std::string> open; // the full names of the files being read, outermost first
    // The lines of each file read so far, by full name: a file included many times is read once.
    std::map<std::string, std::vector<std::string>, std::less<>> files;
    std::size_t includedLines = 0; // the lines that includes have brought so far
    bool full = false;             // the included lines reached their bound: no further include is read
    bool toldTooDeep = false;      // each limit is told once, however many includes it stops
};

// The lines of one file, at most `most` of them. Each file is read whole and closed before its
// includes are read, so that no file has to be opened again halfway. False when it cannot be
// opened; both that and a read error that ends the file early are shown. `more` tells whether the
// file holds lines beyond `most`.
bool ReadLinesOf(const std::string& path, std::vector<std::string>& fileLines, std::size_t most, bool& more)
{
    more = false;
    LineFile file;
    if (!file.open(path)) {
        sv::MyMessage(file.error().text + " " + path);
        return false;
    }
    std::string line;
    while (file.next(line)) {
        if (fileLines.size() == most) {
            more = true;
            return true;
        }
        fileLines.push_back(line);
    }
    if (file.readFailed()) {
        sv::MyMessage(file.error().text + " " + path);
    }
    return true;
}

// The file an include line names (between its first two "'"), beside the including file.
std::string IncludedPath(const std::string& includingFile, std::string_view line)
{
    std::string name = sv::Trimmed(sv::FieldAt("'", line, 2));
    // Templates written on Windows name their subfolders with "\".
    std::replace(name.begin(), name.end(), '\\', '/');
    return JoinPath(sv::FolderOf(includingFile), name);
}

// Appends the lines of `path`, with its includes resolved.
void ReadNested(std::vector<std::string>& lines, const std::string& path, TemplateReading& reading)
{
    if (reading.full) {
        return;
    }
    const std::string fullName = sv::FullPathName(path);
    if (std::find(reading.open.begin(), reading.open.end(), fullName) != reading.open.end()) {
        sv::MyMessage(sv::Translate("This template file includes itself and is not read again:") + " " + path);
        return;
    }
    if (reading.open.size() >= kMaxIncludeDepth) {
        if (!reading.toldTooDeep) {
            reading.toldTooDeep = true;
            sv::MyMessage(sv::Translate("The template's includes are nested too deeply; not read:") + " " + path);
        }
        return;
    }
    const bool included = !reading.open.empty();
    const std::size_t most =
        included ? kMaxIncludedLines - reading.includedLines : std::numeric_limits<std::size_t>::max();
    auto file = reading.files.find(fullName);
    bool more = false;
    if (file == reading.files.end()) {
        std::vector<std::string> fileLines;
        if (!ReadLinesOf(path, fileLines, most, more)) {
            return;
        }
        if (!more) {
            file = reading.files.emplace(fullName, std::move(fileLines)).first;
        }
    } else {
        more = file->second.size() > most;
    }
    if (more) {
        reading.full = true;
        sv::MyMessage(sv::Translate("The template's includes hold too many lines; not read from here on:") + " " +
                      path);
        return;
    }
    if (included) {
        reading.includedLines += file->second.size();
    }
    reading.open.push_back(fullName);
    // The map's entries stay where they are while others are added.
    for (const std::string& line : file->second) {
        if (line.find(kIncludeCommand) != std::string::npos) {
            ReadNested(lines, IncludedPath(path, line), reading);
        } else {
            lines.push_back(line);
        }
    }
    reading.open.pop_back();
}

} // namespace

void ReadTemplateFile(std::vector<std::string>& lines, std::string_view fileName)
{
    TemplateReading reading;
    ReadNested(lines, sv::Clip(fileName), reading);
}

} // namespace km::publishing
