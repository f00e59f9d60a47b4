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
    return ::fstat(fd, &open) == 0 && ::stat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

bool LockFile::tryLock(int waitMs)
{
    unlock();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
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
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            return false;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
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
