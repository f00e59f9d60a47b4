#include "platform/files/temp_names.h"

#include "platform/files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

namespace platform::files::detail {
namespace {

constexpr std::size_t kSuffixLength = 6;
// Between the file's name and the suffix: what tells this program's new files from anyone else's.
constexpr std::string_view kMark = ".~keelmark~";
constexpr std::size_t kDefaultNameMax = 255;

struct Pattern {
    std::string folder; // "" for the current folder
    std::string start;  // "." + the name (cut to fit) + the mark
};

std::size_t LongestName(const std::string& folder)
{
    const long most = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : kDefaultNameMax;
}

Pattern PatternOf(const std::string& target)
{
    const std::filesystem::path path(target);
    Pattern pattern;
    pattern.folder = path.parent_path().string();
    std::string base = path.filename().string();
    // Room for the leading dot, the mark and the suffix.
    const std::size_t around = 1 + kMark.size() + kSuffixLength;
    const std::size_t most = LongestName(pattern.folder);
    const std::size_t room = most > around ? most - around : 1;
    base.resize(std::min(base.size(), room));
    pattern.start = "." + base + std::string(kMark);
    return pattern;
}

std::string InFolder(const Pattern& pattern, std::string_view name)
{
    return pattern.folder.empty() ? std::string(name) : pattern.folder + "/" + std::string(name);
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
void RemoveIfLeftover(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        ::unlink(name.c_str());
    }
    ::close(fd);
}

} // namespace

std::string NewTempName(const std::string& target)
{
    const Pattern pattern = PatternOf(target);
    return InFolder(pattern, pattern.start + RandomSuffix());
}

void RemoveLeftoverTemps(const std::string& target)
{
    const Pattern pattern = PatternOf(target);
    DIR* folder = ::opendir(pattern.folder.empty() ? "." : pattern.folder.c_str());
    if (folder == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() == pattern.start.size() + kSuffixLength && name.starts_with(pattern.start) &&
            IsSuffix(name.substr(pattern.start.size()))) {
            RemoveIfLeftover(InFolder(pattern, name));
        }
    }
    ::closedir(folder);
}

bool HoldNewTemp(int fd, const std::string& name)
{
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    const bool heldElsewhere = locked != 0 && errno == EWOULDBLOCK;
    struct stat opened {};
    struct stat named {};
    const bool stillNamed = ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
                            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (heldElsewhere) {
        // Another process holds the file made a moment ago: a removal of leftovers about to take it,
        // or one that means to keep it. It is never waited for: the file is given up (removed, while
        // the name is still ours) and the caller makes another.
        if (stillNamed) {
            ::unlink(name.c_str());
        }
        return false;
    }
    // A file system without locks still gets its file; the check keeps what it can.
    return stillNamed;
}

} // namespace platform::files::detail
