/*
 * Builds the error values of the file layer from its own codes, from errno values and from what
 * was found under a name. ErrorOfCode supplies the code and the fixed text, and the other builders
 * start from it and put the details into `system`. The callers then choose how much to show:
 * message() joins the text with a phrase, while reason() adds the system's words.
 */
#include "platform/files/file_error.h"

#include "platform/files/codepage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform::files {

std::string FileError::message(std::string_view phrase) const
{
    std::string out = text;
    out += ' ';
    out += phrase;
    return out;
}

std::string FileError::reason() const
{
    // Avoids saying the same thing twice: a kFileSystemError made from an errno already has the
    // system's words in its text.
    if (system.empty() || text.find(system) != std::string::npos) {
        return text;
    }
    return text + " (" + system + ")";
}

FileError ErrorOfCode(long code)
{
    switch (code) {
    case kNoError:
        return {};
    case kFileNotFound:
        return {code, "File Not Found", {}};
    case kPathNotFound:
        return {code, "Path Not Found", {}};
    case kTooManyOpenFiles:
        return {code, "Too Many Open Files", {}};
    case kAccessDenied:
        return {code, "Access Denied", {}};
    case kFileNotOpen:
        return {code, "File Not Open", {}};
    case kInvalidFileName:
        return {code, "Invalid Filename", {}};
    case kFileSystemError:
        return {code, "File System Error", {}};
    case kTargetKept:
        return {code, "File Kept", {}};
    case kSharingViolation:
        // Default words for a lock on the folder; ErrorOfHeldLock replaces them when the lock is
        // on the file itself.
        return {code, "Sharing Violation", "another program holds its folder"};
    default:
        // The unknown code is kept, so failed() is true and the caller can still pass the number
        // on.
        return {code, "Unknown Error Posted", {}};
    }
}

namespace {

// The file layer's code for an errno value.
FileError CodedErrorOfErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return ErrorOfCode(kFileNotFound);
    case ENOTDIR:
        return ErrorOfCode(kPathNotFound);
    // Several causes share one code here; the description that ErrorOfErrno adds in `system` still
    // tells them apart.
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
        return ErrorOfCode(kAccessDenied);
    case EMFILE:
    case ENFILE:
        return ErrorOfCode(kTooManyOpenFiles);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return ErrorOfCode(kInvalidFileName);
    case EBADF:
        return ErrorOfCode(kFileNotOpen);
    default:
        break;
    }
    FileError error = ErrorOfCode(kFileSystemError);
    error.text += " (";
    // strerror's words are taken as UTF-8 and converted, because the text of an error is
    // Windows-1252.
    error.text += Utf8ToCp1252(std::strerror(errnoValue));
    error.text += ')';
    return error;
}

} // namespace

FileError ErrorOfErrno(int errnoValue)
{
    // errno 0 means success, and must not reach the default branch, which would make it a file
    // system error.
    if (errnoValue == 0) {
        return {};
    }
    FileError error = CodedErrorOfErrno(errnoValue);
    error.system = Utf8ToCp1252(std::strerror(errnoValue));
    return error;
}

namespace {

// What an entry of the given type is, in the words of the messages: "a pipe", "a link".
std::string_view KindOf(unsigned mode)
{
    if (S_ISREG(mode)) {
        return "a file";
    }
    // Links are recognised only when the mode comes from lstat; stat follows the link and gives
    // the type of its target.
    if (S_ISLNK(mode)) {
        return "a link";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "something";
}

} // namespace

FileError ErrorOfNotAFile(std::string_view name, unsigned mode)
{
    FileError error = ErrorOfCode(kAccessDenied);
    // Replaces the empty `system` of the plain code, so reason() gives "Access Denied (page.htm is
    // a pipe, not a file)".
    error.system = std::string(name) + " is " + std::string(KindOf(mode)) + ", not a file";
    return error;
}

FileError ErrorOfTakenName(std::string_view name, unsigned mode, bool own)
{
    if (own) {
        return ErrorOfNotAFile(name, mode);
    }
    FileError error = ErrorOfCode(kAccessDenied);
    // "a link" gives "another user's link".
    error.system = std::string(name) + " is another user's " + std::string(KindOf(mode).substr(2));
    return error;
}

FileError ErrorOfAccessNotKept(std::string_view name, std::string_view kept)
{
    FileError error = ErrorOfCode(kAccessDenied);
    error.system = std::string(name) + " could not keep " + std::string(kept);
    return error;
}

namespace {
// Serves both as message and as marker: IsHeldOnTheFile compares against these words, so `system`
// must not be translated or extended on the way there.
constexpr std::string_view kHoldsTheFile = "another program holds the file";
} // namespace

FileError ErrorOfHeldLock(bool onTheFile)
{
    FileError error = ErrorOfCode(kSharingViolation);
    if (onTheFile) {
        error.system = kHoldsTheFile;
    }
    return error;
}

bool IsHeldOnTheFile(const FileError& error)
{
    // The code alone is not enough, since a lock on the folder has the same one.
    return error.code == kSharingViolation && error.system == kHoldsTheFile;
}

std::string WhenWritingRecord(long record)
{
    std::string out(kWhenWritingRecord);
    out += ' ';
    out += std::to_string(record);
    return out;
}

} // namespace platform::files
