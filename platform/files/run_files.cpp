#include "platform/files/run_files.h"

#include "platform/files/file_io.h"
#include "platform/files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// Which file an open file or a name stands for, whatever its name.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

// The file in a run's folder that the run holds locked (flock) as long as it lives: the mark of a
// folder of this program's making, and whether its run still lives. The lock goes with the process,
// however it ends; a folder whose mark nobody holds is what a killed run left.
constexpr std::string_view kLiveMark = ".~keelmark~run";
constexpr std::size_t kFolderSuffix = 6; // mkdtemp's XXXXXX

// Marks the run's new folder as live: the mark is made and locked under another name and only then
// given its own, so that a mark is never seen unlocked while its run lives. The open mark, or -1
// when none could be made or locked (the folder then stays unmarked, and no other run removes it).
int MarkLive(const std::string& folder)
{
    const std::string mark = folder + "/" + std::string(kLiveMark);
    const std::string part = mark + ".part";
    const int fd = ::open(part.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(part.c_str(), mark.c_str()) != 0) {
        ::unlink(part.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

bool IsFolderSuffix(std::string_view text)
{
    return text.size() == kFolderSuffix && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// Removes the folders that killed runs of this program left in `base`: "<program>-XXXXXX" folders
// of this user that hold the live mark with nobody holding it. A folder of another program, one
// whose run lives, and one without the mark (not of this program's making, or a run just starting)
// stay; so does `own`.
void RemoveDeadRuns(const std::string& base, const std::string& program, const std::string& own)
{
    DIR* folder = ::opendir(base.c_str());
    if (folder == nullptr) {
        return;
    }
    const std::string prefix = program + "-";
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kFolderSuffix || !name.starts_with(prefix) ||
            !IsFolderSuffix(name.substr(prefix.size()))) {
            continue;
        }
        const std::string path = base + "/" + std::string(name);
        struct stat info {};
        if (path == own || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        const std::string mark = path + "/" + std::string(kLiveMark);
        const int fd = ::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat marked {};
        if (::fstat(fd, &marked) == 0 && S_ISREG(marked.st_mode) && marked.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ec;
            fs::remove_all(path, ec); // links inside are removed as links, never followed
        }
        ::close(fd);
    }
    ::closedir(folder);
}

// The folder of the run and the files made in it. The folder belongs to the process that made it:
// a child forked from it (a test's stranger) ends without removing its parent's folder.
class RunFiles {
public:
    ~RunFiles() { end(); }

    void end()
    {
        const std::lock_guard lock(mutex_);
        if (!folder_.empty() && ::getpid() == owner_) {
            std::error_code ec;
            fs::remove_all(folder_, ec); // links inside are removed as links, never followed
        }
        if (mark_ >= 0) {
            ::close(mark_);
            mark_ = -1;
        }
        folder_.clear();
        identity_ = {};
        made_.clear();
        triedBy_ = 0;
    }

    std::string folder()
    {
        const std::lock_guard lock(mutex_);
        // A forked child is a run of its own, and a folder that went meanwhile (a cleaner of old
        // temporary files) is made again.
        if (triedBy_ != ::getpid() || (!folder_.empty() && !StillThere(folder_))) {
            triedBy_ = ::getpid();
            if (mark_ >= 0) {
                ::close(mark_); // the parent's, when forked: the parent holds it still
                mark_ = -1;
            }
            folder_.clear();
            made_.clear();
            make();
        }
        return folder_.empty() ? std::string() : FromNativePath(folder_);
    }
    FileError error()
    {
        (void)folder();
        const std::lock_guard lock(mutex_);
        return error_;
    }

    void remember(const std::string& nativeName, Identity identity)
    {
        const std::lock_guard lock(mutex_);
        made_[nativeName] = identity;
    }
    bool madeHere(const std::string& nativeName, Identity identity)
    {
        const std::lock_guard lock(mutex_);
        const auto found = made_.find(nativeName);
        return found != made_.end() && found->second == identity;
    }
    void forget(const std::string& nativeName)
    {
        const std::lock_guard lock(mutex_);
        made_.erase(nativeName);
    }

    bool holds(const std::string& nativeFolder, int folderFd)
    {
        Identity run;
        {
            const std::lock_guard lock(mutex_);
            const bool named = !folder_.empty() && nativeFolder.starts_with(folder_) &&
                               (nativeFolder.size() == folder_.size() || nativeFolder[folder_.size()] == '/');
            if (!named) {
                return false;
            }
            run = identity_;
        }
        // Up from the folder itself, as many steps as its name has below the run's folder at most:
        // ".." of an open folder is its real parent, whatever links the name went through.
        const auto steps = std::count(nativeFolder.begin(), nativeFolder.end(), '/');
        int fd = ::dup(folderFd);
        bool inside = false;
        for (long step = 0; fd >= 0 && step <= steps && !inside; ++step) {
            struct stat info {};
            if (::fstat(fd, &info) != 0) {
                break;
            }
            inside = Identity{info.st_dev, info.st_ino} == run;
            const int parent = inside ? -1 : ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = parent;
        }
        if (fd >= 0) {
            ::close(fd);
        }
        return inside;
    }

private:
    void make()
    {
        const std::string base = Base();
        std::string pattern = base + "/" + ProgramName() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            error_ = ErrorOfErrno(errno);
            return;
        }
        ::chmod(pattern.c_str(), S_IRWXU); // mkdtemp's own mode, whatever the umask
        struct stat info {};
        if (::stat(pattern.c_str(), &info) == 0) {
            identity_ = Identity{info.st_dev, info.st_ino};
        }
        mark_ = MarkLive(pattern);
        RemoveDeadRuns(base, ProgramName(), pattern);
        folder_ = std::move(pattern);
        owner_ = ::getpid();
        error_ = {};
    }

    // $TMPDIR when it names a folder; else the user's runtime folder when it is the user's own and
    // closed to others; else /tmp. The folder made inside is private in any of them.
    static std::string Base()
    {
        struct stat info {};
        const char* tmp = std::getenv("TMPDIR");
        if (tmp != nullptr && *tmp != '\0' && ::stat(tmp, &info) == 0 && S_ISDIR(info.st_mode)) {
            return tmp;
        }
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr && *runtime != '\0' && ::lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
            return runtime;
        }
        return "/tmp";
    }

    static bool StillThere(const std::string& folder)
    {
        struct stat info {};
        return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    }

    static std::string ProgramName()
    {
        const std::string name = program_invocation_short_name;
        return name.empty() ? std::string("keelmark") : name;
    }

    std::mutex mutex_;
    pid_t triedBy_ = 0;
    std::string folder_; // native (UTF-8)
    pid_t owner_ = 0;
    Identity identity_; // of folder_
    int mark_ = -1;     // the live mark in folder_, held locked
    FileError error_;
    std::map<std::string, Identity> made_;
};

RunFiles& Files()
{
    static RunFiles files;
    return files;
}

} // namespace

std::string RunFolder()
{
    return Files().folder();
}

FileError RunFolderError()
{
    return Files().error();
}

void EndRun()
{
    Files().end();
}

FileError WriteNewFile(std::string_view name, std::string_view bytes)
{
    const std::string native = ToNativePath(name).string();
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return ErrorOfErrno(errno);
    }
    detail::RememberMadeFile(native, fd);
    FileError error = detail::WriteAll(fd, bytes.data(), bytes.size());
    if (::close(fd) != 0 && !error.failed()) {
        error = ErrorOfErrno(errno);
    }
    if (error.failed()) {
        (void)RemoveMadeFile(name);
    }
    return error;
}

bool MadeFileExists(std::string_view name)
{
    const std::string native = ToNativePath(name).string();
    struct stat info {};
    return ::lstat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           Files().madeHere(native, Identity{info.st_dev, info.st_ino});
}

FileError RemoveMadeFile(std::string_view name)
{
    const std::string native = ToNativePath(name).string();
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0) {
        return errno == ENOENT ? FileError{} : ErrorOfErrno(errno);
    }
    if (!MadeFileExists(name)) {
        return ErrorOfErrno(EEXIST);
    }
    if (::unlink(native.c_str()) != 0) {
        return ErrorOfErrno(errno);
    }
    Files().forget(native);
    return {};
}

namespace detail {

void RememberMadeFile(const std::string& nativeName, int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        Files().remember(nativeName, Identity{info.st_dev, info.st_ino});
    }
}

bool InRunFolder(const std::string& nativeFolder, int folderFd)
{
    return Files().holds(nativeFolder, folderFd);
}

} // namespace detail

} // namespace platform::files
