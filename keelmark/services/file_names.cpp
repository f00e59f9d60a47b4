/*
 * Splits and rebuilds path names as plain text and asks the file system only where the answer
 * depends on it: whether a folder exists, what a relative path stands for, where a temporary file
 * can be made. The name functions trim first and scan backwards, so the last separator or dot
 * decides. The program folder is held by the settings store; here it is only compared, once both
 * sides are full names. When reading or writing a file fails, the user is told at once and the
 * caller gets an empty text.
 */
#include "keelmark/services/file_names.h"

#include <unistd.h>

#include <filesystem>

#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "platform/files/codepage.h"
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "platform/files/line_text.h"
#include "platform/files/run_files.h"
#include "platform/store/ini_store.h"

namespace km::services {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLineWidth = 1000;
constexpr std::size_t kTextFileWidth = 500000;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A drive at the start of a Windows name: a letter and a colon.
bool IsDriveColon(std::string_view path, std::size_t i)
{
    return i == 1 && path[i] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A folder as a full, normalised name without a trailing separator (except for the root).
std::string FullFolderName(std::string_view folder)
{
    std::string name = Trimmed(folder);
    // A name that is no folder, or one that may not be entered, is taken as a file and its folder
    // is used: "/opt/keelmark/a.txt" gives "/opt/keelmark".
    if (!FolderExists(name)) {
        name = FolderOf(name);
    }
    return FullPathName(name);
}

} // namespace

// ---- Names ------------------------------------------------------------------------------------

std::string FolderOf(std::string_view path)
{
    const std::string name = Trimmed(path);
    // The index is tested before it is lowered, so the unsigned i still visits 0 and an empty name
    // ends the loop at once.
    for (std::size_t i = name.size(); i-- > 0;) {
        if (IsSeparator(name[i])) {
            return name.substr(0, i);
        }
        if (IsDriveColon(name, i)) {
            return name.substr(0, i + 1);
        }
    }
    return {};
}

std::string FileNameOf(std::string_view defaultExtension, std::string_view path)
{
    const std::string name = Trimmed(path);
    std::size_t start = 0;
    for (std::size_t i = name.size(); i-- > 0;) {
        if (IsSeparator(name[i]) || IsDriveColon(name, i)) {
            start = i + 1;
            break;
        }
    }
    std::string file = name.substr(start);
    if (file.find('.') == std::string::npos) {
        file += Trimmed(defaultExtension);
    }
    return file;
}

std::string ChangeExtension(std::string_view extension, std::string_view fileName)
{
    std::string name = Clip(LeftJustify(fileName));
    for (std::size_t i = name.size(); i-- > 0;) {
        if (name[i] == '.') {
            name.resize(i);
            break;
        }
        // A separator met before any dot means the name has no extension: "a.b/page" with ".htm"
        // becomes "a.b/page.htm", not "a.htm".
        if (IsSeparator(name[i])) {
            break;
        }
    }
    return name + LeftJustify(extension);
}

std::string FullPathName(std::string_view path)
{
    const std::string name = Trimmed(path);
    if (name.empty()) {
        return name;
    }
    std::error_code ec;
    // The form with an error code does not throw when the system cannot resolve the path; the
    // trimmed name then goes back as it was typed.
    const fs::path full = fs::absolute(platform::files::ToNativePath(name), ec);
    if (ec) {
        return name;
    }
    std::string text = platform::files::FromNativePath(platform::files::TidiedPath(full));
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// ---- Folders ----------------------------------------------------------------------------------

bool FolderExists(std::string_view folder)
{
    const std::string name = Trimmed(folder);
    if (name.empty()) {
        return false;
    }
    const std::string native = platform::files::NameToSystem(name);
    std::error_code ec;
    // For a folder, X_OK asks for the right to enter it, which is_directory alone does not tell.
    return fs::is_directory(fs::path(native), ec) && ::access(native.c_str(), X_OK) == 0;
}

std::string TempFolder()
{
    std::string folder = platform::files::RunFolder();
    // An empty name must leave here, since back() may not be called on an empty string.
    if (folder.empty()) {
        return {};
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

void SetProgramFolder(std::string_view folder)
{
    platform::store::SetProgramFolder(Trimmed(folder));
}

const std::string& ProgramFolder()
{
    return platform::store::ProgramFolder();
}

bool IsInProgramFolder(std::string_view path)
{
    if (IsBlank(ProgramFolder()) || IsBlank(path)) {
        return false;
    }
    const std::string program = FullFolderName(ProgramFolder());
    const std::string folder = FullFolderName(path);
    // The length test comes first so that the prefix and the character after it can be read. With
    // the program in "/opt/keelmark" (13 characters), "/opt/keelmark/data" has its "/" at index 13
    // and counts as inside. The root needs its own case because its name already ends in the
    // separator.
    if (folder.size() < program.size() || !SameText(folder.substr(0, program.size()), program)) {
        return false;
    }
    // Only the whole folder name counts: "/opt/keelmark2" is not inside "/opt/keelmark".
    return folder.size() == program.size() || folder[program.size()] == '/' || program == "/";
}

// ---- Temporary pages and whole text files ----------------------------------------------------

std::string PreviewFileName(bool xml)
{
    const std::string_view extension = xml ? ".xml" : ".htm";
    std::string name;
    // Only a file made by CreateTempFile exists on return; the fall-back is a bare name, the same
    // at each call.
    if (!TempFolder().empty() && !platform::files::CreateTempFile("blw", extension, name).failed()) {
        return name;
    }
    return "preview$" + std::string(extension);
}

std::string WritePreviewFile(std::string_view text)
{
    const std::string name = PreviewFileName(false);
    platform::files::OutputFile file;
    // Each later step runs only if the one before it succeeded, so the error shown is the first
    // that occurred.
    platform::files::FileError error = file.createChosen(name);
    if (!error.failed()) {
        error = file.write(Clip(text) + "\r\n");
    }
    if (!error.failed()) {
        error = file.commit();
    }
    if (error.failed()) {
        file.abandon();
        MyMessage(error.message(name));
        return {};
    }
    return Clip(name);
}

std::string ReadTextFile(std::string_view fileName)
{
    platform::files::LineTextReader reader(kLineWidth);
    const platform::files::FileError opened = reader.open(Clip(fileName));
    if (opened.failed()) {
        MyMessage(opened.text);
        return {};
    }
    std::string result;
    std::string line;
    // The limit is tested before a line is added, so the last line may overshoot: 499990
    // characters plus a line of 1000 and its line feed make 500991, which the resize below cuts to
    // 500000.
    while (reader.next(line) && result.size() < kTextFileWidth) {
        StripControlChars(line, false);
        result += Clip(line);
        result += '\n';
    }
    // Only this code discards the text; after another reader error the lines read so far are still
    // returned.
    const bool notOpen = reader.error().code == platform::files::kFileNotOpen;
    reader.close();
    if (notOpen) {
        MyMessage(reader.error().text);
        return {};
    }
    if (result.size() > kTextFileWidth) {
        result.resize(kTextFileWidth);
    }
    return Clip(result);
}

} // namespace km::services
