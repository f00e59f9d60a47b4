/*
 * Finds the child processes still running beneath a test program by scanning /proc, gives them
 * time to end, then kills and reaps the rest. Each scan reads a process's state and parent from
 * its stat file and keeps those whose parent is this process. Grandchildren show up only once
 * their own parent has ended and they have been handed over, so AdoptOrphans has to run before
 * that happens.
 */
#include "tests/support/child_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>

namespace km::test {
namespace {

struct Child {
    int pid = 0;
    std::string commandLine;
};

// The field after the command name of /proc/PID/stat: the state, then the parent's id.
bool StateAndParent(int pid, char& state, int& parent)
{
    const std::string stat = ProcessFile(pid, "stat");
    // The command name stands in parentheses and may itself hold blanks or ')', so the search is
    // for the last one. In "12 (a) b) S 7 ..." the state is two characters after it and the
    // parent's id four.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) {
        return false;
    }
    state = stat[close + 2];
    const char* from = stat.data() + close + 4;
    return std::from_chars(from, stat.data() + stat.size(), parent).ec == std::errc();
}

std::string CommandLine(int pid)
{
    std::string line = ProcessFile(pid, "cmdline");
    while (!line.empty() && line.back() == '\0') {
        line.pop_back();
    }
    for (char& c : line) {
        if (c == '\0') {
            c = ' ';
        }
    }
    return line;
}

// Reaps the children that have ended, then lists those still running.
std::vector<Child> RunningChildren()
{
    // This takes the exit status of any ended child, so a later waitpid for that child elsewhere
    // in the program fails.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::vector<Child> children;
    const int self = getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        int pid = 0;
        // Entries whose names don't start with a number, such as "meminfo", are no processes.
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ec != std::errc() || pid == self) {
            continue;
        }
        char state = 0;
        int parent = 0;
        // A child that ended after the reaping loop above still shows as 'Z'; the next call reaps
        // it.
        if (!StateAndParent(pid, state, parent) || parent != self || state == 'Z' || state == 'X') {
            continue;
        }
        std::string commandLine = CommandLine(pid);
        // The browser engine's own helpers (Qt WebEngine's zygotes) belong to the engine inside
        // this process and end with it; they are not a test's leftovers.
        if (commandLine.find("/QtWebEngineProcess ") != std::string::npos) {
            continue;
        }
        children.push_back({pid, std::move(commandLine)});
    }
    return children;
}

} // namespace

std::string ProcessFile(int pid, const char* name)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    // A failed read ends the loop like the end of the file, and the text read so far is returned.
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

void AdoptOrphans()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::vector<std::string> EndLeftChildren(std::chrono::milliseconds grace)
{
    const auto until = std::chrono::steady_clock::now() + grace;
    std::vector<Child> children = RunningChildren();
    while (!children.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        children = RunningChildren();
    }
    std::vector<std::string> left;
    // Killing a process hands its own children to this one: ended in rounds until none is left.
    while (!children.empty()) {
        for (const Child& child : children) {
            left.push_back(std::to_string(child.pid) + ": " + child.commandLine);
            kill(child.pid, SIGKILL);
            // Waiting without WNOHANG makes sure the child is gone and its children handed over
            // before the next listing.
            waitpid(child.pid, nullptr, 0);
        }
        children = RunningChildren();
    }
    return left;
}

int StatusWithoutLeftChildren(const char* program, int status)
{
    const std::vector<std::string> left = EndLeftChildren(std::chrono::seconds(10));
    for (const std::string& child : left) {
        std::fprintf(stderr, "%s: a process was left running after the tests and is now ended: %s\n", program,
                     child.c_str());
    }
    return left.empty() ? status : 1;
}

} // namespace km::test
