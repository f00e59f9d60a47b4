#pragma once

#include <string>
#include <utility>

namespace platform::store {

// A lock that one process at a time holds on a settings file: the file "<name>.lock" beside it,
// locked with flock() while held and removed when let go. The system lets go of the lock of a
// process that ends without letting go itself (a crash), so a lock file left behind never stops
// the next writer: it is simply locked again. Only a regular file serves as the lock file: a link
// under its name is not followed, and anything else there (a FIFO, a folder) is left as it is; the
// lock then fails.
class LockFile {
public:
    explicit LockFile(std::string nativeName) : name_(std::move(nativeName)) {}
    ~LockFile() { unlock(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Waits up to `waitMs` for the present holder to let go, and as long again for each next one,
    // up to ten times `waitMs`; false when the wait ran out, or when the lock file cannot be created
    // or something other than a regular file holds its name.
    bool tryLock(int waitMs);
    void unlock();

private:
    std::string name_;
    int fd_ = -1;
};

} // namespace platform::store
