#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/file_io.h"

namespace platform::files {

FileError ReadWholeFile(std::string_view name, std::string& bytes)
{
    bytes.clear();
    InputBytes file;
    if (const FileError opened = file.open(name); opened.failed()) {
        return opened;
    }
    for (std::string_view part = file.buffered(); !part.empty(); part = file.buffered()) {
        bytes += part;
        file.skip(part.size());
    }
    return file.error();
}

namespace {

// The rest of an open regular file, at most `most` bytes; false on a read error.
bool ReadAtMost(int fd, std::size_t most, std::string& bytes)
{
    char buffer[16384];
    while (bytes.size() < most) {
        const std::size_t asked = std::min(sizeof buffer, most - bytes.size());
        const long got = detail::ReadUpTo(fd, buffer, asked);
        if (got < 0) {
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < asked) {
            return true; // the end of the file
        }
    }
    return true;
}

enum class Part { Whole, Start };

// A whole file is read one byte beyond `most`, so that a file grown beyond it since it was opened
// is told from one of that size; of a file's start, `most` bytes at most are read.
RegularFile ReadRegular(const std::filesystem::path& name, std::size_t most, std::string& bytes, Links links, Part part)
{
    bytes.clear();
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0);
    int fd = -1;
    do {
        fd = ::open(name.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno == ENOENT ? RegularFile::Missing : RegularFile::Foreign;
    }
    struct stat info {};
    const bool whole = part == Part::Whole;
    const std::size_t bound = whole ? std::max(most, most + 1) : most;
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      (!whole || static_cast<std::size_t>(info.st_size) <= most) && ReadAtMost(fd, bound, bytes) &&
                      (!whole || bytes.size() <= most);
    ::close(fd);
    if (!read) {
        bytes.clear();
        return RegularFile::Foreign;
    }
    return RegularFile::Read;
}

} // namespace

RegularFile ReadRegularFile(const std::filesystem::path& name, std::size_t most, std::string& bytes, Links links)
{
    return ReadRegular(name, most, bytes, links, Part::Whole);
}

RegularFile ReadRegularFileStart(const std::filesystem::path& name, std::size_t most, std::string& bytes, Links links)
{
    return ReadRegular(name, most, bytes, links, Part::Start);
}

FileError WriteNewNamedFile(const std::filesystem::path& name, std::string_view bytes)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return ErrorOfErrno(errno);
    }
    FileError error = detail::WriteAll(fd, bytes.data(), bytes.size());
    if (::close(fd) != 0 && !error.failed()) {
        error = ErrorOfErrno(errno);
    }
    if (error.failed()) {
        ::unlink(name.c_str()); // made here a moment ago, and only partly written
    }
    return error;
}

} // namespace platform::files
