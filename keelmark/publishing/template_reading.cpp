// Reading a template into its lines: an include line is replaced by the lines of the file it
// names, looked up beside the file that holds the include, so includes nest.
#include <algorithm>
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

// The lines of one file. Each file is read whole and closed before its includes are read, so that
// no file has to be opened again halfway. False when it cannot be opened; both that and a read
// error that ends the file early are shown.
bool ReadLinesOf(const std::string& path, std::vector<std::string>& fileLines)
{
    LineFile file;
    if (!file.open(path)) {
        sv::MyMessage(file.error().text + " " + path);
        return false;
    }
    std::string line;
    while (file.next(line)) {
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

// Appends the lines of `path`, with its includes resolved; `reading` holds the full names of the
// files being read around it.
void ReadNested(std::vector<std::string>& lines, const std::string& path, std::vector<std::string>& reading)
{
    const std::string fullName = sv::FullPathName(path);
    if (std::find(reading.begin(), reading.end(), fullName) != reading.end()) {
        sv::MyMessage(sv::Translate("This template file includes itself and is not read again:") + " " + path);
        return;
    }
    if (reading.size() >= kMaxIncludeDepth) {
        sv::MyMessage(sv::Translate("The template's includes are nested too deeply; not read:") + " " + path);
        return;
    }
    std::vector<std::string> fileLines;
    if (!ReadLinesOf(path, fileLines)) {
        return;
    }
    reading.push_back(fullName);
    for (std::string& line : fileLines) {
        if (line.find(kIncludeCommand) != std::string::npos) {
            ReadNested(lines, IncludedPath(path, line), reading);
        } else {
            lines.push_back(std::move(line));
        }
    }
    reading.pop_back();
}

} // namespace

void ReadTemplateFile(std::vector<std::string>& lines, std::string_view fileName)
{
    std::vector<std::string> reading;
    ReadNested(lines, sv::Clip(fileName), reading);
}

} // namespace km::publishing
