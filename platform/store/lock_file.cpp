#include "platform/store/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::store {
namespace {

// Whether `fd` is still the file that bears the name: a holder that let go in the meantime removed
// it, and a lock on the removed file would keep no one else out.
bool StillNamed(int fd, const std::string& name)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

bool RegularFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Which holder's lock file an open descriptor is: each holder makes the file anew and removes it
// when it lets go, so a new inode or change time means the last holder has finished.
struct Holder {
    ino_t inode = 0;
    long long changedNs = -1;
    bool operator==(const Holder&) const = default;
};

Holder HolderOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return {};
    }
    return {st.st_ino, static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}

} // namespace

bool LockFile::tryLock(int waitMs)
{
    unlock();
    using Clock = std::chrono::steady_clock;
    // The wait is for one holder: writers that keep the file busy one after another are each
    // waited for in turn (a busy machine makes every write slow), up to ten waits in all.
    const auto wait = std::chrono::milliseconds(waitMs);
    const auto latest = Clock::now() + 10 * wait;
    auto deadline = Clock::now() + wait;
    Holder holder;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        // Only a regular file is a lock file: a link is not followed (it would make a file where it
        // points), and anything else under the name (a FIFO, a folder) fails the lock and stays.
        const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (!RegularFile(fd)) {
            ::close(fd);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd, name_)) {
                fd_ = fd;
                return true;
            }
            // Removed by the holder before us: the next round locks the new one at once.
            ::close(fd);
            if (Clock::now() >= deadline) {
                return false;
            }
            continue;
        }
        const int error = errno;
        const Holder now = HolderOf(fd);
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            return false;
        }
        if (!(now == holder)) {
            holder = now;
            deadline = std::min(Clock::now() + wait, latest);
            pause = std::chrono::milliseconds(1);
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(8));
    }
}

void LockFile::unlock()
{
    if (fd_ < 0) {
        return;
    }
    // Removed while still locked, so that a writer who opened it meanwhile sees that it is no
    // longer the lock file and takes the new one.
    ::unlink(name_.c_str());
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform::store
