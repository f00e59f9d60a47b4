/*
 * Builds the process list from /proc: a folder whose name is a number gives the process id, its
 * cmdline file the arguments and its owner the user. Processes can end between these steps, so a
 * failed lookup drops that entry and the list goes on.
 */
#include "platform/process/running_processes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace platform::process {
namespace {

// A /proc file read whole with plain reads: a process that ends while it is read ends the text
// (a file stream would throw instead).
std::string ProcFile(int pid, const char* name)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read error ends the text just as the end of the file does; what came before it is
        // kept.
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

} // namespace

std::vector<RunningProcess> RunningProcesses()
{
    std::vector<RunningProcess> processes;
    const int self = ::getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        int pid = 0;
        const auto end = name.data() + name.size();
        // The whole name must be a number: for "self" the parse stops at the first character, so
        // the entry is skipped.
        if (std::from_chars(name.data(), end, pid).ptr != end || pid == self) {
            continue;
        }
        const std::string line = ProcFile(pid, "cmdline");
        if (line.empty()) {
            continue; // ended, or a kernel thread
        }
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0) {
            continue; // ended
        }
        RunningProcess process{pid, info.st_uid, {}};
        std::size_t from = 0;
        // A zero byte ends each argument: "ls\0-l\0" gives "ls" from 0, then "-l" from 3, and from
        // = 6 ends the loop without an empty last argument.
        while (from < line.size()) {
            const std::size_t zero = line.find('\0', from);
            const std::size_t to = zero == std::string::npos ? line.size() : zero;
            process.args.push_back(line.substr(from, to - from));
            from = to + 1;
        }
        processes.push_back(std::move(process));
    }
    return processes;
}

} // namespace platform::process
