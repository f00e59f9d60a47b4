#include "platform/files/found_entry.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>
#include <utility>

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// The system's longest chain of links in one name: a longer one it refuses as a loop.
constexpr int kMostLinks = 40;

// Opens a name relative to an open folder for the *at calls only (O_PATH: no right to read it is
// asked); the system follows a link at it unless `flags` says otherwise.
int OpenPath(int at, const char* name, int flags)
{
    int fd = -1;
    do {
        fd = ::openat(at, name, O_PATH | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The parts of a name between its slashes (a leading slash is the root, which the walk starts
// from); a name ending in a slash ends in an empty part (it stands for a folder).
std::deque<std::string> PartsOf(std::string_view name)
{
    std::deque<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!part.empty() || slash == std::string_view::npos) {
            parts.emplace_back(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

// The text of the link `name` in the open folder `at`; empty (errno set) when it cannot be read.
std::string LinkText(int at, const std::string& name)
{
    std::string text(PATH_MAX, '\0');
    const ssize_t size = ::readlinkat(at, name.c_str(), text.data(), text.size());
    if (size < 0) {
        return {};
    }
    if (size == 0) {
        errno = ENOENT;
        return {};
    }
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// Whether the open folder `fd` lies on the system's process file system (/proc), whose links are
// the system's own: "/proc/self/fd/1" stands for an open file (a pipe, a terminal, a file removed
// since) that its text ("pipe:[4711]", "/home/a/app.log (deleted)") names only for show. Only the
// system follows them.
bool OnProcessFileSystem(int fd)
{
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// The folder open as `fd` under its present name, as the system gives it; empty when it cannot.
std::string PresentName(int fd)
{
    std::string name(PATH_MAX, '\0');
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(proc.c_str(), name.data(), name.size());
    if (size <= 0 || name[0] != '/') {
        return {};
    }
    name.resize(static_cast<std::size_t>(size));
    return name;
}

} // namespace

FoundEntry::~FoundEntry()
{
    close();
}

FoundEntry::FoundEntry(FoundEntry&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), leaf_(std::move(other.leaf_)), text_(std::move(other.text_)),
      inPlace_(std::exchange(other.inPlace_, false))
{
}

FoundEntry& FoundEntry::operator=(FoundEntry&& other) noexcept
{
    if (this != &other) {
        close();
        folder_ = std::exchange(other.folder_, -1);
        leaf_ = std::move(other.leaf_);
        text_ = std::move(other.text_);
        inPlace_ = std::exchange(other.inPlace_, false);
    }
    return *this;
}

void FoundEntry::close()
{
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
    }
    leaf_.clear();
    inPlace_ = false;
}

FoundEntry FoundEntry::duplicate() const
{
    FoundEntry copy;
    if (folder_ >= 0) {
        copy.folder_ = ::fcntl(folder_, F_DUPFD_CLOEXEC, 0);
        if (copy.folder_ >= 0) {
            copy.leaf_ = leaf_;
            copy.text_ = text_;
            copy.inPlace_ = inPlace_;
        }
    }
    return copy;
}

fs::path FoundEntry::reachingName() const
{
    return fs::path("/proc/self/fd/" + std::to_string(folder_)) / leaf_;
}

FileError FoundEntry::find(const fs::path& name, Leaf leaf)
{
    close();
    text_ = name;
    const std::string& whole = name.native();
    if (whole.empty()) {
        return ErrorOfCode(kInvalidFileName);
    }
    int at = OpenPath(AT_FDCWD, whole.front() == '/' ? "/" : ".", O_DIRECTORY);
    if (at < 0) {
        return ErrorOfErrno(errno);
    }
    const auto refuse = [&at](FileError error) {
        ::close(at);
        return error;
    };
    std::deque<std::string> parts = PartsOf(whole);
    int links = 0;
    // Walks on from the text of the link `part` in `at`, as the system does: from the root for a
    // text that starts with a slash, else from the folder the link lies in.
    const auto walkLinkText = [&](const std::string& part, std::string& linkText) {
        linkText = LinkText(at, part);
        if (linkText.empty()) {
            return ErrorOfErrno(errno);
        }
        if (linkText.front() == '/') {
            const int root = OpenPath(AT_FDCWD, "/", O_DIRECTORY);
            if (root < 0) {
                return ErrorOfErrno(errno);
            }
            ::close(at);
            at = root;
        }
        std::deque<std::string> text = PartsOf(linkText);
        parts.insert(parts.begin(), text.begin(), text.end());
        return FileError{};
    };
    while (!parts.empty()) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        struct stat info {};
        const bool there = ::fstatat(at, part.empty() ? "." : part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        const int lookError = errno;
        const bool isLink = there && S_ISLNK(info.st_mode);
        // Every link the walk follows counts towards the system's limit, wherever it lies.
        if (isLink && (!parts.empty() || leaf == Leaf::Followed) && ++links > kMostLinks) {
            text_ = name;
            return refuse(ErrorOfErrno(ELOOP));
        }
        if (!parts.empty()) {
            if (part.empty() || part == ".") {
                continue;
            }
            // A link on the way is followed by its text, as the system follows it: its protection of
            // links in shared folders covers the last part of a name only. The system's own links
            // (/proc) it follows itself.
            if (isLink && !OnProcessFileSystem(at)) {
                std::string linkText;
                if (const FileError refused = walkLinkText(part, linkText); refused.failed()) {
                    text_ = name;
                    return refuse(refused);
                }
                continue;
            }
            const int next = OpenPath(at, part.c_str(), O_DIRECTORY);
            if (next < 0) {
                const int refused = errno;
                text_ = refused == ENOENT ? text_ : name;
                return refuse(refused == ENOENT ? ErrorOfCode(kPathNotFound) : ErrorOfErrno(refused));
            }
            ::close(at);
            at = next;
            continue;
        }
        if (part.empty() || part == "." || part == "..") {
            return refuse(ErrorOfErrno(EISDIR)); // a folder, not a file's name
        }
        if (!there && lookError != ENOENT) {
            return refuse(ErrorOfErrno(lookError));
        }
        // A link of the system's own stands for an open file, which the system opens as it is: it
        // is the entry, written in place (opensInPlace()).
        inPlace_ = isLink && leaf == Leaf::Followed && OnProcessFileSystem(at);
        if (!isLink || leaf == Leaf::AsItIs || inPlace_) {
            folder_ = at;
            leaf_ = part;
            if (text_.native().size() >= PATH_MAX) {
                if (const std::string present = PresentName(folder_); !present.empty()) {
                    text_ = fs::path(present) / leaf_;
                }
            }
            return {};
        }
        // A link the system follows for this user (it says so by following it, to the end); its
        // protection of links in shared folders, its loops and its limit are its own refusal.
        if (const int through = OpenPath(at, part.c_str(), 0); through >= 0) {
            ::close(through);
        } else if (errno != ENOENT) {
            const int refused = errno;
            text_ = name;
            return refuse(ErrorOfErrno(refused));
        }
        std::string linkText;
        if (const FileError refused = walkLinkText(part, linkText); refused.failed()) {
            text_ = name;
            return refuse(refused);
        }
        text_ = linkText.front() == '/' ? fs::path(linkText) : text_.parent_path() / linkText;
    }
    return refuse(ErrorOfCode(kInvalidFileName));
}

} // namespace platform::files
