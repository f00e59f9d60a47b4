#include "kmhelper/calc_leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "kmhelper/calc_profiles.h"
#include "kmhelper/calc_sessions_folder.h"
#include "platform/link/instances.h"
#include "platform/process/running_processes.h"

namespace kmhelper {
namespace {

namespace fs = std::filesystem;

constexpr char kProfilePrefix[] = "kmhelper-calc-";
// A bridge names itself in its folder as soon as it has made it; a folder without that name for
// longer is from a bridge that was killed as it began.
constexpr std::time_t kUnnamedGraceSeconds = 60;
constexpr auto kEndWait = std::chrono::seconds(10);
// The bridge's lists ("owner", "sockets") hold a line or a few; anything much larger is not one.
constexpr std::size_t kLargestList = 64 * 1024;

// Closes a folder or file opened here as it goes.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// One of the bridge's lists in the open session folder: read only when it is a regular file of at
// most kLargestList bytes (a FIFO would hold the start for good), never through a link; blank else.
std::string ListIn(int folder, const char* name)
{
    const OpenFile list(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (list.fd() < 0 || ::fstat(list.fd(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kLargestList) {
        return {};
    }
    std::string text(kLargestList, '\0');
    const ssize_t read = ::read(list.fd(), text.data(), text.size());
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return text;
}

// The names in an open folder (not "." and "..").
std::vector<std::string> NamesIn(int folder)
{
    std::vector<std::string> names;
    DIR* entries = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (entries == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(entries);
    return names;
}

// Removes all that an open folder holds, never following a link: a link is removed as the link it
// is.
void EmptyFolder(int folder)
{
    for (const std::string& name : NamesIn(folder)) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
            const OpenFile inner(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (inner.fd() >= 0) {
                EmptyFolder(inner.fd());
            }
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

// Whether the bridge that made the open folder still runs; a folder it has not yet named itself in
// counts as running for a while.
bool OwnerRunning(int folder)
{
    std::istringstream in(ListIn(folder, "owner"));
    std::int64_t pid = 0;
    std::string mark;
    if (in >> pid >> mark) {
        return platform::link::ProcessStartMark(pid) == mark;
    }
    struct stat info {};
    return ::fstat(folder, &info) == 0 && std::time(nullptr) - info.st_mtime < kUnnamedGraceSeconds;
}

// Whether a process is the Calc started on the folder's profile (its launcher or the office: each
// has the profile argument as the bridge wrote it) or the folder's watcher ("--watch", Calc's
// process group, the folder). A program that merely names the folder's path, or a file beside it,
// is none of these.
bool IsCalcOrWatcherOf(const platform::process::RunningProcess& process, const fs::path& folder)
{
    const std::vector<std::string>& args = process.args;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (IsProfileArgument(args[k], folder / "user")) {
            return true;
        }
        if (args[k] == "--watch" && k + 2 < args.size() &&
            fs::path(args[k + 2]).lexically_normal() == folder.lexically_normal()) {
            return true;
        }
    }
    return false;
}

// This user's processes of the folder's Calc and watcher.
std::vector<int> ProcessesUsing(const fs::path& folder)
{
    std::vector<int> found;
    for (const auto& process : platform::process::RunningProcesses()) {
        if (process.uid == ::getuid() && IsCalcOrWatcherOf(process, folder)) {
            found.push_back(process.pid);
        }
    }
    return found;
}

// Ends the processes that still use the profile of a bridge that is gone: nothing will ever end
// them otherwise, and a visible one keeps its window open on a workbook that has been removed.
// They may be waiting on a dialog, and they save nothing: they are killed, and waited for a while.
void EndProcessesUsing(const fs::path& folder)
{
    const auto until = std::chrono::steady_clock::now() + kEndWait;
    for (std::vector<int> left = ProcessesUsing(folder); !left.empty(); left = ProcessesUsing(folder)) {
        if (std::chrono::steady_clock::now() > until) {
            return;
        }
        for (const int pid : left) {
            ::kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Whether a listed path is where this user's Calc makes its pipes, named as it names them:
// "OSL_PIPE_<uid>_..." right in /tmp or /var/tmp, spelt as it stands. Those folders are the
// system's own and sticky: a socket of this user's there was made by this user, and nobody else can
// have removed or renamed it since, so it is one of this user's Calc's pipes, whatever the list.
bool IsCalcPipeName(const fs::path& path)
{
    const std::string prefix = "OSL_PIPE_" + std::to_string(::getuid()) + "_";
    return (path.parent_path() == "/tmp" || path.parent_path() == "/var/tmp") && path.lexically_normal() == path &&
           path.filename().string().rfind(prefix, 0) == 0;
}

// Only Calc's sockets of this user are removed, whatever the list says.
void RemoveListedSockets(int folder)
{
    std::istringstream in(ListIn(folder, "sockets"));
    std::string line;
    while (std::getline(in, line)) {
        const fs::path socket(line);
        struct stat info {};
        if (IsCalcPipeName(socket) && ::lstat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
            info.st_uid == ::getuid()) {
            ::unlink(socket.c_str());
        }
    }
}

} // namespace

void RemoveLeftSpreadsheetProfiles(const std::string& sessionsFolder)
{
    // Everything is reached through the folders opened here, each checked as the user's own and
    // closed to others: nothing another user put anywhere is read, followed or removed.
    const OpenFile sessions(OpenPrivateFolder(AT_FDCWD, sessionsFolder));
    if (sessions.fd() < 0) {
        return;
    }
    for (const std::string& name : NamesIn(sessions.fd())) {
        if (name.rfind(kProfilePrefix, 0) != 0) {
            continue;
        }
        const OpenFile folder(OpenPrivateFolder(sessions.fd(), name));
        if (folder.fd() < 0 || OwnerRunning(folder.fd())) {
            continue;
        }
        EndProcessesUsing(fs::path(sessionsFolder) / name);
        RemoveListedSockets(folder.fd());
        EmptyFolder(folder.fd());
        ::unlinkat(sessions.fd(), name.c_str(), AT_REMOVEDIR);
    }
}

void RemoveLeftSpreadsheetProfiles()
{
    const std::string sessions = SpreadsheetSessionsPlace();
    if (!sessions.empty()) {
        RemoveLeftSpreadsheetProfiles(sessions);
    }
}

} // namespace kmhelper
