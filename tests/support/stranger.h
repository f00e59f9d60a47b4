#pragma once

// Another user of the same machine, played by a child process that drops to the account "nobody"
// or another account of the system's own (tests run as root; without root there is no stranger,
// and AsStranger says so). What the child
// does is the test's own function; its result, a small number, comes back as the exit status.

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace km::test {

// True when a stranger can be played here.
inline bool StrangerAvailable()
{
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

// Runs `act` as the user `uid` with the group `gid` and the further groups `groups`, in a child
// process, and gives its result (0 to 125); -1 when the child could not become that user or did
// not end normally. The child ends without running the process's exit handlers, so nothing of the
// test's own is cleaned up twice.
inline int AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& act)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            ::_exit(126);
        }
        ::_exit(act());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) >= 126) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Runs `act` as "nobody", with no further groups, or with `groups`: see AsUser.
inline int AsStranger(const std::function<int()>& act, const std::vector<gid_t>& groups = {})
{
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        return -1;
    }
    return AsUser(nobody->pw_uid, nobody->pw_gid, groups, act);
}

} // namespace km::test
