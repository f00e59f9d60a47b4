#pragma once

#include <string>
#include <utility>

namespace platform::store {

// A lock that one process at a time holds on a settings file: the file "<name>.lock" beside it,
// locked with flock() while held and removed when let go. The system lets go of the lock of a
// process that ends without letting go itself (a crash), so a lock file left behind never stops
// the next writer: it is simply locked again.
class LockFile {
public:
    explicit LockFile(std::string nativeName) : name_(std::move(nativeName)) {}
    ~LockFile() { unlock(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Waits up to `waitMs` for the present holder to let go, and as long again for each next one,
    // up to ten times `waitMs`; false when the wait ran out, or when the lock file cannot be created.
    bool tryLock(int waitMs);
    void unlock();

private:
    std::string name_;
    int fd_ = -1;
};

} // namespace platform::store
