#include "platform/files/temp_names.h"

#include "platform/files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace platform::files::detail {
namespace {

constexpr std::size_t kSuffixLength = 6;
// Between the file's name and the suffix: what tells this program's new files from anyone else's.
constexpr std::string_view kMark = ".~keelmark~";
constexpr std::size_t kDefaultNameMax = 255;

// "." + the name (cut to fit) + the mark: what every new name beside `leaf` starts with.
std::string StartOf(int folder, const std::string& leaf)
{
    const long longest = ::fpathconf(folder, _PC_NAME_MAX);
    const std::size_t most = longest > 0 ? static_cast<std::size_t>(longest) : kDefaultNameMax;
    // Room for the leading dot, the mark and the suffix.
    const std::size_t around = 1 + kMark.size() + kSuffixLength;
    const std::size_t room = most > around ? most - around : 1;
    return "." + leaf.substr(0, room) + std::string(kMark);
}

bool IsSuffix(std::string_view text)
{
    return text.size() == kSuffixLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// Removes one leftover when it is the user's own and no writer holds it; the lock is taken on the file
// opened, and the name is removed only while it still names that file. A file of another owner
// under such a name is theirs, whatever its name says: a run of this user never made it.
void RemoveIfLeftover(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        ::unlinkat(folder, name.c_str(), 0);
    }
    ::close(fd);
}

} // namespace

std::string NewTempName(int folder, const std::string& leaf)
{
    return StartOf(folder, leaf) + RandomSuffix();
}

void RemoveLeftoverTemps(int folder, const std::string& leaf)
{
    const std::string start = StartOf(folder, leaf);
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return;
    }
    DIR* entries = ::fdopendir(listed);
    if (entries == nullptr) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name.size() == start.size() + kSuffixLength && name.starts_with(start) &&
            IsSuffix(name.substr(start.size()))) {
            RemoveIfLeftover(folder, std::string(name));
        }
    }
    ::closedir(entries);
}

bool HoldNewTemp(int fd, int folder, const std::string& name)
{
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    const bool heldElsewhere = locked != 0 && errno == EWOULDBLOCK;
    struct stat opened {};
    struct stat named {};
    const bool stillNamed = ::fstat(fd, &opened) == 0 &&
                            ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (heldElsewhere) {
        // Another process holds the file made a moment ago: a removal of leftovers about to take it,
        // or one that means to keep it. It is never waited for: the file is given up (removed, while
        // the name is still ours) and the caller makes another.
        if (stillNamed) {
            ::unlinkat(folder, name.c_str(), 0);
        }
        return false;
    }
    // A file system without locks still gets its file; the check keeps what it can.
    return stillNamed;
}

} // namespace platform::files::detail
