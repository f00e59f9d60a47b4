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
        return {code, "Sharing Violation", "another program holds its folder"};
    default:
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
    error.text += Utf8ToCp1252(std::strerror(errnoValue));
    error.text += ')';
    return error;
}

} // namespace

FileError ErrorOfErrno(int errnoValue)
{
    if (errnoValue == 0) {
        return {};
    }
    FileError error = CodedErrorOfErrno(errnoValue);
    error.system = Utf8ToCp1252(std::strerror(errnoValue));
    return error;
}

FileError ErrorOfNotAFile(unsigned mode)
{
    FileError error = ErrorOfCode(kAccessDenied);
    if (S_ISFIFO(mode)) {
        error.system = "a pipe, not a file";
    } else if (S_ISSOCK(mode)) {
        error.system = "a socket, not a file";
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        error.system = "a device, not a file";
    } else {
        error.system = "not a file";
    }
    return error;
}

FileError ErrorOfTakenName(std::string_view name, unsigned mode, bool own)
{
    FileError error = ErrorOfCode(kAccessDenied);
    error.system = std::string(name) + " is ";
    if (S_ISLNK(mode)) {
        error.system += "a link, not a file of yours";
    } else if (S_ISDIR(mode)) {
        error.system += "a folder, not a file of yours";
    } else if (!S_ISREG(mode)) {
        error.system += ErrorOfNotAFile(mode).system + " of yours";
    } else {
        error.system += own ? "a file of yours" : "another user's file";
    }
    return error;
}

namespace {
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
