#include "platform/files/file_stamp.h"

#include "platform/files/file_io.h"
#include "platform/files/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace platform::files {
namespace {

// A multiple of the eight bytes hashed at a time: every chunk but the last is read whole, so the hash
// takes the same words however the system splits the reads.
constexpr std::size_t kChunk = 64 * 1024;

// A fast 64-bit hash of the bytes, eight at a time; it tells apart two versions of a file, nothing
// more is asked of it.
class ContentsHash {
public:
    void add(const char* bytes, std::size_t count)
    {
        std::size_t at = 0;
        for (; at + 8 <= count; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, 8);
            mix(word);
        }
        for (; at < count; ++at) {
            mix(static_cast<unsigned char>(bytes[at]));
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    void mix(std::uint64_t word)
    {
        hash_ = (hash_ ^ word) * 0x100000001B3ULL;
        hash_ ^= hash_ >> 29;
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

void NoteFacts(FileStamp& stamp, const struct stat& info)
{
    stamp.present = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedSeconds = info.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
}

} // namespace

FileStamp StampOfFile(std::string_view name)
{
    const std::string native = ToNativePath(name).string();
    if (native.empty()) {
        return {};
    }
    int fd = -1;
    do {
        fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A file that the user may not read is still there, with its size and time.
        return detail::FactsOfNativeFile(native);
    }
    const FileStamp stamp = StampOfOpenFile(fd);
    ::close(fd);
    return stamp;
}

FileStamp StampOfOpenFile(int fd)
{
    FileStamp stamp;
    // Judged by what is open, so that the facts and the bytes are of one file.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return stamp;
    }
    NoteFacts(stamp, info);
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return stamp;
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    ContentsHash hash;
    for (;;) {
        const long got = detail::ReadUpTo(fd, buffer.get(), kChunk);
        if (got < 0) {
            return stamp;
        }
        hash.add(buffer.get(), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < kChunk) {
            break;
        }
    }
    stamp.readable = true;
    stamp.contents = hash.value();
    return stamp;
}

FileStamp detail::FactsOfNativeFile(const std::string& nativeName)
{
    FileStamp stamp;
    struct stat info {};
    if (::stat(nativeName.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        NoteFacts(stamp, info);
    }
    return stamp;
}

} // namespace platform::files
