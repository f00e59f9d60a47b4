#pragma once

// A stand-in for Calc's launcher, for the tests of a Calc that cannot start: a "soffice" that
// hangs like a Calc that never answers (its launcher and the office it started both waiting, each
// with the arguments on its command line) or one that ends at once with a complaint. And the
// processes whose command line names a folder, to see that none is left behind.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kmhelper/calc_profiles.h"
#include "tests/support/child_processes.h"

namespace kmhelper::test {

// Sets an environment variable while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* before = std::getenv(name)) {
            before_ = before;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (before_) {
            setenv(name_, before_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

// Makes a socket file at `path`, as a program that listened there and ended leaves it; whether it
// was made.
inline bool MakeSocketFile(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return made;
}

// A pipe of a Calc of the user's that runs beside the test's session, as Calc makes it: a socket of
// the user's in /tmp, named "OSL_PIPE_<uid>_...". Removed with the object, unless something else has
// taken its name.
class UsersCalcPipe {
public:
    UsersCalcPipe()
        : path_("/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_kmhelper-test-" + std::to_string(::getpid()) + "-" +
                std::to_string(++made_))
    {
        MakeSocketFile(path_);
    }
    ~UsersCalcPipe()
    {
        if (there()) {
            ::unlink(path_.c_str());
        }
    }
    UsersCalcPipe(const UsersCalcPipe&) = delete;
    UsersCalcPipe& operator=(const UsersCalcPipe&) = delete;

    const std::string& path() const { return path_; }
    // Whether the socket is still there.
    bool there() const
    {
        struct stat info {};
        return ::lstat(path_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    }

private:
    static inline int made_ = 0;
    std::string path_;
};

enum class FakeCalc { Hangs, EndsAtOnce };

// Writes `folder`/soffice; its arguments land in `folder`/soffice-args, one a line. With
// `withWindows` a window system plugin lies beside it, as in a Calc that can show windows; without
// it the fake is a Calc of which only the headless part is installed.
inline void WriteFakeSoffice(const std::string& folder, FakeCalc kind, bool withWindows = true)
{
    if (withWindows) {
        std::ofstream(folder + "/libvclplug_genlo.so") << "";
    }
    const std::string script = folder + "/soffice";
    std::ofstream out(script);
    out << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder << "/soffice-args'\n";
    if (kind == FakeCalc::Hangs) {
        out << "sh -c 'sleep 300; :' soffice.bin \"$@\" &\nwait\n";
    } else {
        out << "echo 'cannot open display' >&2\nexit 3\n";
    }
    out.close();
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// What lies under Calc's pipe name before Calc can make its socket there, as another program (of
// another user, in the shared temporary folder) may have put it.
enum class PipeFault {
    Link,          // a link to a socket elsewhere (another user's Calc, listening)
    OtherOwner,    // a socket of another user, held by a process
    NotHeld,       // a socket of the user's that no process holds
    HeldElsewhere, // a socket of the user's held by a process outside Calc's process group
};

// Writes `folder`/soffice: a Calc that never answers, and that finds `fault` under its pipe's name
// as it starts. Its arguments land in `folder`/soffice-args, the pipe's path in `folder`/pipe-path
// and, for HeldElsewhere, the holder's process number in `folder`/holder.
inline void WriteFakeSofficeFindingItsPipeTaken(const std::string& folder, PipeFault fault)
{
    const char* kind = fault == PipeFault::Link         ? "link"
                       : fault == PipeFault::OtherOwner ? "other-owner"
                       : fault == PipeFault::NotHeld    ? "not-held"
                                                        : "held-elsewhere";
    const std::string script = folder + "/soffice";
    std::ofstream(script) << "#!/usr/bin/python3\n"
                             "import os, socket, sys, time\n"
                             "folder, fault = '"
                          << folder << "', '" << kind
                          << "'\n"
                             "with open(folder + '/soffice-args', 'w') as f:\n"
                             "    f.write(''.join(a + '\\n' for a in sys.argv[1:]))\n"
                             "accept = [a for a in sys.argv if a.startswith('--accept=')][0]\n"
                             "name = accept.split('name=')[1].split(';')[0]\n"
                             "path = '/tmp/OSL_PIPE_%d_%s' % (os.getuid(), name)\n"
                             "with open(folder + '/pipe-path', 'w') as f:\n"
                             "    f.write(path)\n"
                             "def listening():\n"
                             "    s = socket.socket(socket.AF_UNIX)\n"
                             "    s.bind(path)\n"
                             "    s.listen(1)\n"
                             "    return s\n"
                             "if fault == 'link':\n"
                             "    os.symlink(folder + '/elsewhere.sock', path)\n"
                             "elif fault == 'other-owner':\n"
                             "    # Made whole beside the name, then moved under it: the bridge never\n"
                             "    # sees a socket of the user's there, which it would try to connect to.\n"
                             "    real, path = path, path + '.new'\n"
                             "    held = listening()\n"
                             "    os.chown(path, 65534, 65534)\n"
                             "    os.rename(path, real)\n"
                             "elif fault == 'not-held':\n"
                             "    listening().close()\n"
                             "elif os.fork() == 0:\n"
                             "    os.setsid()\n"
                             "    with open(folder + '/holder', 'w') as f:\n"
                             "        f.write(str(os.getpid()))\n"
                             "    held = listening()\n"
                             "    time.sleep(300)\n"
                             "    os._exit(0)\n"
                             "time.sleep(300)\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// Arguments (each ended by `separator`) with the address in a Calc's profile argument written as the
// path it names: the address escapes a blank or another character ("%20"), which a test that looks
// for a folder in it expects as it stands.
inline std::string ProfilesAsPaths(const std::string& arguments, char separator)
{
    std::string paths;
    std::size_t start = 0;
    while (start < arguments.size()) {
        const std::size_t end = std::min(arguments.find(separator, start), arguments.size());
        std::string argument = arguments.substr(start, end - start);
        const std::string_view profile = kProfileArgument;
        if (argument.rfind(profile, 0) == 0) {
            const std::string path = PathOfFileAddress(argument.substr(profile.size()));
            argument = std::string(profile) + "file://" + (path.empty() ? argument.substr(profile.size()) : path);
        }
        paths += argument + separator;
        start = end + 1;
    }
    return paths;
}

// The processes (other than this one) whose command line holds `text`, as it stands or with the
// address in a Calc's profile argument written as a path.
inline std::vector<int> ProcessesNaming(const std::string& text)
{
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == getpid()) {
            continue;
        }
        const std::string commandLine = km::test::ProcessFile(std::stoi(name), "cmdline");
        if (commandLine.find(text) != std::string::npos ||
            ProfilesAsPaths(commandLine, '\0').find(text) != std::string::npos) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

// Waits until the condition holds, at most `seconds`; whether it holds.
// A "soffice" in `folder` that runs the real one from the search path: Calc as it is installed, but
// started from a folder without window system plugins, as a headless-only installation is.
inline void WriteHeadlessOnlySoffice(const std::string& folder)
{
    std::string real;
    const char* path = std::getenv("PATH");
    std::string paths = path != nullptr ? path : "";
    for (std::size_t from = 0; from <= paths.size();) {
        const std::size_t colon = std::min(paths.find(':', from), paths.size());
        const std::string candidate = paths.substr(from, colon - from) + "/soffice";
        if (real.empty() && colon > from && std::filesystem::exists(candidate)) {
            real = candidate;
        }
        from = colon + 1;
    }
    const std::string script = folder + "/soffice";
    std::ofstream(script) << "#!/bin/sh\nexec '" << real << "' \"$@\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// The files and folders in `folder` whose names begin with `prefix`.
inline std::vector<std::string> NamesBeginning(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// The sockets a bridge noted in the profile folder of its Calc, one a line in its "sockets" file.
inline std::vector<std::string> ListedSockets(const std::string& profile)
{
    std::vector<std::string> sockets;
    std::ifstream listed(profile + "/sockets");
    for (std::string line; std::getline(listed, line);) {
        sockets.push_back(line);
    }
    return sockets;
}

template <typename Condition> bool WaitFor(Condition condition, int seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace kmhelper::test
