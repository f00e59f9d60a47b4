#include "kmhelper/calc_leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "kmhelper/calc_profiles.h"
#include "platform/files/whole_file.h"
#include "platform/link/instances.h"
#include "platform/process/running_processes.h"

namespace kmhelper {
namespace {

namespace fs = std::filesystem;

constexpr char kProfilePrefix[] = "kmhelper-calc-";
constexpr char kSocketPrefix[] = "OSL_PIPE_";
// A bridge names itself in its folder as soon as it has made it; a folder without that name for
// longer is from a bridge that was killed as it began.
constexpr auto kUnnamedGrace = std::chrono::minutes(1);
constexpr auto kEndWait = std::chrono::seconds(10);
// The bridge's lists ("owner", "sockets") hold a line or a few; anything much larger is not one.
constexpr std::size_t kLargestList = 64 * 1024;

bool OwnedFolder(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// Whether the bridge that made the folder still runs; a folder it has not yet named itself in
// counts as running for a while.
bool OwnerRunning(const fs::path& folder)
{
    std::string text;
    platform::files::ReadRegularFile(folder / "owner", kLargestList, text);
    std::istringstream in(text);
    std::int64_t pid = 0;
    std::string mark;
    if (in >> pid >> mark) {
        return platform::link::ProcessStartMark(pid) == mark;
    }
    std::error_code error;
    const auto written = fs::last_write_time(folder, error);
    return !error && fs::file_time_type::clock::now() - written < kUnnamedGrace;
}

// Whether a process is the Calc started on the folder's profile (its launcher or the office: each
// has the profile argument as the bridge wrote it) or the folder's watcher ("--watch", Calc's
// process group, the folder). A program that merely names the folder's path, or a file beside it
// (a name others can choose, since the folders show in the temporary folder), is none of these.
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

// Only Calc's sockets of this user are removed, whatever the list says.
void RemoveListedSockets(const fs::path& folder)
{
    std::string text;
    platform::files::ReadRegularFile(folder / "sockets", kLargestList, text);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const fs::path socket(line);
        struct stat info {};
        if (socket.is_absolute() && socket.filename().string().rfind(kSocketPrefix, 0) == 0 &&
            ::lstat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid()) {
            ::unlink(socket.c_str());
        }
    }
}

} // namespace

void RemoveLeftSpreadsheetProfiles(const std::string& tempFolder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(tempFolder, error)) {
        const fs::path folder = entry.path();
        if (folder.filename().string().rfind(kProfilePrefix, 0) != 0 || !OwnedFolder(folder) || OwnerRunning(folder)) {
            continue;
        }
        EndProcessesUsing(folder);
        RemoveListedSockets(folder);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

void RemoveLeftSpreadsheetProfiles()
{
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    RemoveLeftSpreadsheetProfiles(error ? std::string("/tmp") : temp.string());
}

} // namespace kmhelper
