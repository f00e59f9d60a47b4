#pragma once

// What a file is on disk at one moment, so that a program holding the file's contents in memory can
// tell later whether anyone wrote the file meanwhile: in place, or by putting a new file in its
// place (which gives it a new inode), also at the same size within the same tick of the file
// system's clock (the content is compared too).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::files {

struct FileStamp {
    bool present = false; // a regular file is there (a link is followed to it)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0; // since 1970-01-01 UTC
    std::int64_t modifiedNanoseconds = 0;
    bool readable = false;      // its bytes could be read whole
    std::uint64_t contents = 0; // a hash of its bytes, when readable

    bool operator==(const FileStamp&) const = default;
};

// The file as it is now. What is not a regular file (nothing at all, a folder, a FIFO, a device) is
// not present; it is never read, and a FIFO or a device is opened without waiting.
FileStamp StampOfFile(std::string_view name);
// The file open as `fd` (for reading) as it is now, read from its start whatever the descriptor's
// offset, which it leaves at the end: what a program has just written, before it goes by a name.
FileStamp StampOfOpenFile(int fd);

namespace detail {
// The file at a native name (UTF-8) without its contents: only whether it is there, its size, time,
// inode and device. A look cheap enough to take at the last moment before a file is replaced.
FileStamp FactsOfNativeFile(const std::string& nativeName);
} // namespace detail

} // namespace platform::files
