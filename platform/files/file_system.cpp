/*
 * Turns the program's file names into the system's form, asks the system about them or acts on
 * them, and turns resulting names back. ToNativePath and FromNativePath are the two gates that
 * most functions pass through, so callers deal only in program texts. Questions answer false or an
 * empty text when the system refuses, while actions hand back a FileError. The std::filesystem
 * queries use the error-code forms, so a refused look does not throw. Temporary files and folders
 * are made in the folder RunFolder gives.
 */
#include "platform/files/file_system.h"

#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/files/found_entry.h"
#include "platform/files/run_files.h"
#include "platform/files/temp_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// The inner cast matters: tolower is defined only for unsigned char values and EOF, and a plain
// char above 0x7F may be negative.
unsigned char Folded(char ch)
{
    // ASCII letters only: the Windows-1252 letters above 0x7F are compared as they are.
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(ch)));
}

// "*" matches any run of characters, "?" any one; letters match without regard to case.
bool Matches(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Folded(pattern[p]) == Folded(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for no characters; its place and the name position are kept so
            // that a later mismatch can come back here.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Gives the latest star one more character and tries again just after it. With "abcbd"
            // against "a*bd", the first "b" fits but "c" is not "d", so the star grows to "b",
            // then "bc", after which "bd" fits. Earlier stars need no retry, as a longer run there
            // would only leave less of the name.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can remain: "ab" fits
    // "ab**" but not "ab?".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

fs::path ToNativePath(std::string_view name)
{
    return fs::path(NameToSystem(name));
}

std::string FromNativePath(const fs::path& path)
{
    return NameFromSystem(path.string());
}

std::string CurrentFolder()
{
    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    return ec ? std::string() : FromNativePath(folder);
}

bool SetCurrentFolder(std::string_view folder)
{
    if (folder.empty()) {
        return false;
    }
    std::error_code ec;
    // The current folder belongs to the whole process, so this changes what every relative name
    // means from here on.
    fs::current_path(ToNativePath(folder), ec);
    return !ec;
}

// Links are followed, so a link to a regular file counts, while a folder or a pipe does not.
bool FileExists(std::string_view name)
{
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(ToNativePath(name), ec);
}

bool FolderExists(std::string_view name)
{
    std::error_code ec;
    return !name.empty() && fs::is_directory(ToNativePath(name), ec);
}

// Accepts any type of entry, but a link whose target is missing counts as absent because the link
// is followed.
bool PathExists(std::string_view name)
{
    std::error_code ec;
    return !name.empty() && fs::exists(ToNativePath(name), ec);
}

// The source is opened first, so one that cannot be read fails before the target is looked at. Any
// return before commit() drops the output file, which leaves the target as it was.
FileError CopyFile(std::string_view from, std::string_view to, HeldLock whenHeld)
{
    InputBytes in;
    if (FileError error = in.open(from); error.failed()) {
        return error;
    }
    FileAccess access;
    OutputFile out;
    if (FileError error = out.createChosen(to, in.access(access) ? &access : nullptr); error.failed()) {
        return error;
    }
    if (FileError error = detail::CopyBytes(in, out); error.failed()) {
        return error;
    }
    return out.commit({}, whenHeld);
}

FileError FollowLinks(const fs::path& path, fs::path& followed)
{
    FoundEntry found;
    const FileError refused = found.find(path, FoundEntry::Leaf::Followed);
    // A folder on the way that is not there yet is no refusal: the name stands for the file that
    // would be made there.
    if (refused.failed() && refused.code != kPathNotFound) {
        // Callers get a usable path even on failure: the one they passed in.
        followed = path;
        return refused;
    }
    followed = found.text();
    return {};
}

fs::path LinkedPath(const fs::path& path)
{
    fs::path followed;
    return FollowLinks(path, followed).failed() ? path : followed;
}

// Drops "." and empty parts, and resolves ".." only where that cannot change the file meant.
// "/a/./b/../c" becomes "/a/c" when b is a real folder, but stays "/a/b/../c" when b is a link,
// since ".." then leads to the parent of the link's target.
fs::path TidiedPath(const fs::path& path)
{
    fs::path tidied = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // A relative path starts out empty and equal to its empty root, so without the first
            // test a leading ".." would be lost.
            if (!tidied.empty() && tidied == tidied.root_path()) {
                continue; // the root is its own parent
            }
            struct stat info {};
            if (tidied.has_filename() && tidied.filename() != ".." && ::lstat(tidied.c_str(), &info) == 0 &&
                S_ISDIR(info.st_mode)) {
                tidied = tidied.parent_path();
                continue;
            }
        }
        tidied /= part;
    }
    return tidied;
}

std::string LinkedFileName(std::string_view name)
{
    const fs::path path = ToNativePath(name);
    const fs::path linked = LinkedPath(path);
    // A name that no link changed is returned with its own bytes, not converted there and back.
    return linked == path ? std::string(name) : FromNativePath(linked);
}

bool SameFile(std::string_view a, std::string_view b)
{
    // Blank names stand for no file, so even two of them are not the same file.
    const auto blank = [](std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; };
    if (blank(a) || blank(b)) {
        return false;
    }
    const fs::path first = ToNativePath(a);
    const fs::path second = ToNativePath(b);
    struct stat firstInfo {};
    struct stat secondInfo {};
    if (::stat(first.c_str(), &firstInfo) == 0 && ::stat(second.c_str(), &secondInfo) == 0) {
        // When both exist, device and inode decide, so hard links and symbolic links to one file
        // count as the same.
        return firstInfo.st_dev == secondInfo.st_dev && firstInfo.st_ino == secondInfo.st_ino;
    }
    std::error_code ec;
    // At least one could not be looked at, so resolved spellings are compared instead: with
    // "/data" there, "/data/new" and "/data/./new" agree before the file is made.
    const fs::path firstResolved = fs::weakly_canonical(first, ec);
    if (ec) {
        return false;
    }
    const fs::path secondResolved = fs::weakly_canonical(second, ec);
    return !ec && firstResolved == secondResolved;
}

FileError RenameFile(std::string_view from, std::string_view to)
{
    const std::string source = ToNativePath(from).string();
    const std::string target = ToNativePath(to).string();
    if (source.empty() || target.empty()) {
        return ErrorOfCode(kInvalidFileName);
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        // Saved at once, because the FileExists call below may overwrite errno.
        const int err = errno;
        // A missing folder of the new name shows as the missing path of that name.
        return detail::ErrorOfOpen(err, err == ENOENT && FileExists(from) ? target : source);
    }
    return {};
}

FileError RemoveFile(std::string_view name)
{
    const std::string native = ToNativePath(name).string();
    if (native.empty()) {
        return ErrorOfCode(kInvalidFileName);
    }
    // Removes the name itself: for a link, the link goes and its target stays.
    if (::unlink(native.c_str()) != 0) {
        return detail::ErrorOfOpen(errno, native);
    }
    return {};
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Stepping with an error code: a folder that fails part-way gives what was read, never a throw.
    for (fs::directory_iterator it(ToNativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // Kept apart from the loop's own error code, so an entry whose type cannot be told is
        // skipped without ending the listing.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) {
            continue;
        }
        // The pattern is held against the bare file name, but the result includes the folder as
        // given.
        if (Matches(FromNativePath(entry.path().filename()), pattern)) {
            names.push_back(FromNativePath(entry.path()));
        }
    }
    // The system returns entries in no set order; sorting by bytes makes the result repeatable,
    // with "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::string TempFolder()
{
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    return FromNativePath(ec ? fs::path("/tmp") : folder);
}

FileError CreateTempFile(std::string_view prefix, std::string_view extension, std::string& name)
{
    // Cleared first, so a failure never leaves an old name behind.
    name.clear();
    const std::string folder = RunFolder();
    if (folder.empty()) {
        return RunFolderError();
    }
    std::string pattern = (ToNativePath(folder) / Cp1252ToUtf8(prefix)).string();
    pattern += "XXXXXX";
    const std::string suffix = Cp1252ToUtf8(extension);
    pattern += suffix;
    // The six X's are replaced in place and must stand right before the suffix, whose length is
    // counted in converted bytes: "ab" and ".txt" give "abXXXXXX.txt" and 4.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        return detail::ErrorOfOpen(errno, pattern);
    }
    // Takes the open descriptor, so it has to run before the close.
    detail::RememberMadeFile(pattern, fd);
    ::close(fd);
    name = FromNativePath(pattern);
    return {};
}

FileError CreateTempFolder(std::string_view prefix, std::string& name)
{
    name.clear();
    const std::string folder = RunFolder();
    if (folder.empty()) {
        return RunFolderError();
    }
    std::string pattern = (ToNativePath(folder) / Cp1252ToUtf8(prefix)).string();
    // mkdtemp wants the X's at the very end, hence no extension here.
    pattern += "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return detail::ErrorOfOpen(errno, pattern);
    }
    name = FromNativePath(pattern);
    return {};
}

} // namespace platform::files
