#include "platform/files/file_io.h"

#include "platform/files/file_stamp.h"
#include "platform/files/file_system.h"
#include "platform/files/run_files.h"
#include "platform/files/temp_names.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace platform::files {
namespace {

constexpr std::size_t kInputChunk = 64 * 1024;
constexpr std::size_t kOutputChunk = 1024 * 1024;

// The test seam's remaining bytes; a negative value means no fault is armed.
std::atomic<std::int64_t> g_faultBytes{-1};

// The test seam's file that may not be read (native name); empty when none.
std::string g_unreadable;

// The test seam's target (native name; empty when none) and what runs around its rename. A hook
// running is not run again for the commits it makes itself.
struct AroundRename {
    std::string target;
    std::function<void()> before;
    std::function<void()> after;
    bool running = false;
};
AroundRename g_aroundRename;

void RunAroundRename(const std::string& target, const std::function<void()>& hook)
{
    if (!hook || g_aroundRename.running || target != g_aroundRename.target) {
        return;
    }
    g_aroundRename.running = true;
    hook();
    g_aroundRename.running = false;
}

// The test seam's target (native name; empty when none), what runs in the first commit that takes
// its last look at it, and what runs in a commit that finds the lock taken. Commits of other threads
// read it, so it is guarded.
struct AtLastLook {
    std::string target;
    std::function<void()> atLastLook;
    std::function<void()> waiting;
};
std::mutex g_atLastLookMutex;
AtLastLook g_atLastLook;

std::function<void()> AtLastLookHook(const std::string& target, bool waiting)
{
    const std::lock_guard lock(g_atLastLookMutex);
    if (g_atLastLook.target != target) {
        return {};
    }
    return waiting ? g_atLastLook.waiting : std::exchange(g_atLastLook.atLastLook, {});
}

void RunAtLastLook(const std::string& target)
{
    if (const auto hook = AtLastLookHook(target, false)) {
        hook();
    }
}

// The target as the last look before a rename sees it, without reading it: what is there, its size,
// its modification time and the time its status last changed. No program can set that last one
// back, so a rewrite in place at the same size with its modification time put back is seen too.
// A link at the name is what is there, never what it points at.
struct TargetLook {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;

    bool operator==(const TargetLook& other) const
    {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return present == other.present && device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

TargetLook LookAtTarget(const FoundEntry& target)
{
    TargetLook look;
    struct stat info {};
    if (::fstatat(target.folder(), target.leaf().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        look = {true,         info.st_dev,  info.st_ino, info.st_size, info.st_mtim,
                info.st_ctim, info.st_mode, info.st_uid, info.st_gid};
    }
    return look;
}

// The target, opened to be locked: read only (opening a file to write tells those who watch it that
// it was written), never through a link, never a pipe's end. -1 when there is no file to lock, or
// the user may not read it.
int OpenTargetToLock(const FoundEntry& target)
{
    int fd = -1;
    do {
        fd = ::openat(target.folder(), target.leaf().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// The lock that every output file of this program (in any instance or command-line tool) holds from
// its last look at the target to its rename over it: an exclusive flock on the open folder, so that
// it binds whatever name the folder is reached by, and then one on the target itself, so that
// writers with other rights meet there too: a user who may write the folder but not read it cannot
// open it to lock it, and takes the file's lock alone. The order is always the folder, then the
// file, so two writers never each hold what the other waits for. A writer that renamed over the
// file lets go of the file's lock only once its own file stands at the name (the one who waited then
// finds the name changed and looks again); a target that is not there yet is taken only while its
// name is free (RENAME_NOREPLACE). Where there is nothing to lock, or the file system has no locks,
// the file is replaced without it. Another process may hold a lock for as long as it likes: both
// are waited for kLockPatience at most between them, and then left to the commit's caller
// (heldElsewhere()).
class ReplaceLock {
public:
    ReplaceLock(int folderFd, const FoundEntry& target, const std::string& name, std::chrono::milliseconds patience)
        : name_(name), giveUp_(std::chrono::steady_clock::now() + patience)
    {
        if (folderFd >= 0 && !hold(folderFd)) {
            return;
        }
        file_ = OpenTargetToLock(target);
        if (file_ >= 0 && !hold(file_)) {
            onTheFile_ = true;
        }
    }
    ~ReplaceLock()
    {
        for (const int fd : held_) {
            (void)::flock(fd, LOCK_UN);
        }
        if (file_ >= 0) {
            ::close(file_);
        }
    }
    ReplaceLock(const ReplaceLock&) = delete;
    ReplaceLock& operator=(const ReplaceLock&) = delete;

    // Whether another process held a lock for all the time it was waited for.
    bool heldElsewhere() const { return heldElsewhere_; }
    // Whether the lock held elsewhere was the target's own rather than its folder's.
    bool onTheFile() const { return onTheFile_; }

private:
    static constexpr std::chrono::milliseconds kLockPoll{20};

    // Takes the lock if it is free; errno tells why not.
    static bool Take(int fd)
    {
        int taken = -1;
        do {
            taken = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (taken != 0 && errno == EINTR);
        return taken == 0;
    }

    // Takes the lock on `fd`, waiting for it until the patience runs out; false only when another
    // process held it all that time (a file system without locks lets the writer go on).
    bool hold(int fd)
    {
        for (;;) {
            if (Take(fd)) {
                held_.push_back(fd);
                return true;
            }
            if (errno != EWOULDBLOCK) {
                return true;
            }
            if (!waited_) {
                waited_ = true;
                if (const auto hook = AtLastLookHook(name_, true)) {
                    hook();
                }
            }
            if (std::chrono::steady_clock::now() >= giveUp_) {
                heldElsewhere_ = true;
                return false;
            }
            std::this_thread::sleep_for(kLockPoll);
        }
    }

    const std::string& name_;
    std::chrono::steady_clock::time_point giveUp_;
    std::vector<int> held_; // the locks taken, the folder's first
    int file_ = -1;         // the target opened to be locked, closed with the lock
    bool waited_ = false;   // the seam's `waiting` runs once
    bool heldElsewhere_ = false;
    bool onTheFile_ = false;
};

// The output file whose commit is asking its check now, on this thread (FileBeingReplaced()).
thread_local const OutputFile* t_asking = nullptr;

// Asks a commit's check, naming the file that the commit replaces to it meanwhile.
bool AskCheck(const OutputFile& asking, const OutputFile::ReplaceCheck& mayReplace, const OutputFile::Written& written)
{
    const OutputFile* outer = std::exchange(t_asking, &asking);
    const bool may = mayReplace(written);
    t_asking = outer;
    return may;
}

// The new files read back for a check's stamp (OutputReadBacks()).
std::atomic<long> g_readBacks{0};

// The syncs that output files have asked for, of files and of folders (OutputSyncs()).
std::atomic<long> g_syncs{0};

// Counts a sync asked for; gives its result.
int Synced(int result)
{
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return result;
}

// Counts bytes against an armed fault; true when this write must fail.
bool FaultStrikes(std::size_t bytes)
{
    std::int64_t left = g_faultBytes.load();
    while (left >= 0) {
        const auto size = static_cast<std::int64_t>(bytes);
        if (size > left) {
            g_faultBytes.store(0);
            return true;
        }
        if (g_faultBytes.compare_exchange_weak(left, left - size)) {
            return false;
        }
    }
    return false;
}

// The names of a user and of a group for messages (their numbers where the system has none).
std::string UserName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return FromNativePath(found->pw_name);
    }
    return std::to_string(uid);
}

std::string GroupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return FromNativePath(found->gr_name);
    }
    return std::to_string(gid);
}

// Whether the user is a member of the group, as its own or as one of its others.
bool IsMember(uid_t uid, gid_t gid)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    if (found->pw_gid == gid) {
        return true;
    }
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            return false;
        }
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// Permissions as the system's tools write them: "0660".
std::string ModeText(unsigned mode)
{
    char digits[8] = {};
    const auto written = std::to_chars(digits, digits + sizeof digits, mode & 07777, 8);
    const std::string text(digits, written.ptr);
    return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

} // namespace

namespace detail {

bool IsUsersOwnFile(unsigned mode, unsigned owner)
{
    return S_ISREG(mode) && owner == ::geteuid();
}

FileError WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErrorOfErrno(errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

FileError CopyBytes(InputBytes& in, OutputFile& out)
{
    for (std::string_view chunk = in.buffered(); !chunk.empty(); chunk = in.buffered()) {
        if (FileError error = out.write(chunk); error.failed()) {
            return error;
        }
        in.skip(chunk.size());
    }
    return in.error();
}

long ReadUpTo(int fd, char* buffer, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::read(fd, buffer + filled, count - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<long>(filled);
}

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string out(6, 'x');
    for (char& ch : out) {
        ch = kLetters[pick(engine)];
    }
    return out;
}

FileError ErrorOfOpen(int errnoValue, const std::string& nativeName)
{
    if (errnoValue == ENOENT) {
        const std::filesystem::path path(nativeName);
        std::error_code ec;
        const std::filesystem::path folder = path.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            return ErrorOfCode(kPathNotFound);
        }
    }
    if (nativeName.empty()) {
        return ErrorOfCode(kInvalidFileName);
    }
    return ErrorOfErrno(errnoValue);
}

} // namespace detail

// ---- InputBytes ---------------------------------------------------------------------------------

InputBytes::~InputBytes()
{
    close();
}

FileError InputBytes::open(std::string_view name)
{
    close();
    const std::string native = ToNativePath(name).string();
    if (native.empty()) {
        return ErrorOfCode(kInvalidFileName);
    }
    // Reading asks for read access only, so that a read-only file (or one on read-only media) opens.
    if (!g_unreadable.empty() && native == g_unreadable) {
        return detail::ErrorOfOpen(EACCES, native);
    }
    int fd = -1;
    do {
        fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return detail::ErrorOfOpen(errno, native);
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return ErrorOfErrno(EISDIR);
    }
    fd_ = fd;
    buffer_.resize(kInputChunk);
    data_ = buffer_.data();
    pos_ = end_ = 0;
    error_ = {};
    open_ = true;
    return {};
}

void InputBytes::openText(std::string text)
{
    close();
    text_ = std::move(text);
    data_ = text_.data();
    pos_ = 0;
    end_ = text_.size();
    error_ = {};
    open_ = true;
}

void InputBytes::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    open_ = false;
    text_.clear();
    buffer_.clear();
    buffer_.shrink_to_fit();
    data_ = nullptr;
    pos_ = end_ = 0;
}

bool InputBytes::access(FileAccess& access) const
{
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        return false;
    }
    access = {info.st_mode & 07777, info.st_gid};
    return true;
}

bool InputBytes::refill()
{
    if (fd_ < 0 || error_.failed()) {
        return false;
    }
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error_ = ErrorOfErrno(errno);
            return false;
        }
        pos_ = 0;
        end_ = static_cast<std::size_t>(got);
        return got > 0;
    }
}

// ---- OutputFile ---------------------------------------------------------------------------------

OutputFile::~OutputFile()
{
    abandon();
}

FileError OutputFile::create(std::string_view name, Permissions permissions)
{
    return createNative(ToNativePath(name), permissions);
}

std::string OutputFile::foundName() const
{
    return fd_ >= 0 ? FromNativePath(found_.reachingName()) : std::string();
}

FileError OutputFile::create(std::string_view name, NamedBy by)
{
    return by == NamedBy::Program ? createChosen(name) : create(name);
}

FileError OutputFile::createNew(std::string_view name)
{
    return start(ToNativePath(name), Kind::New, Permissions::OwnerOnly, nullptr);
}

FileError OutputFile::createChosen(std::string_view name, const FileAccess* copyOf)
{
    return start(ToNativePath(name), Kind::Chosen, Permissions::Default, copyOf);
}

FileError OutputFile::createNative(std::filesystem::path target, Permissions permissions)
{
    return start(std::move(target), Kind::Replacing, permissions, nullptr);
}

const FileStamp& OutputFile::Written::stamp() const
{
    if (!stamp_ && fd_ >= 0) {
        g_readBacks.fetch_add(1, std::memory_order_relaxed);
        stamp_ = StampOfOpenFile(fd_);
    }
    if (!stamp_) {
        stamp_ = FileStamp{};
    }
    return *stamp_;
}

std::string OutputFile::targetName() const
{
    return FromNativePath(target_);
}

FileIdentity OutputFile::identity() const
{
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino};
}

FileError OutputFile::refusedAtName(unsigned mode, unsigned owner) const
{
    return ErrorOfTakenName(FromNativePath(found_.leaf()), mode, owner == ::geteuid());
}

FileError OutputFile::giveAccessOf(unsigned mode, unsigned owner, std::optional<unsigned> group) const
{
    struct stat made {};
    if (::fstat(fd_, &made) != 0) {
        return ErrorOfErrno(errno);
    }
    // Only the superuser may give a file away; anyone else's new file stays theirs.
    const bool superuser = ::geteuid() == 0;
    const uid_t wantedOwner = superuser ? static_cast<uid_t>(owner) : made.st_uid;
    const gid_t wantedGroup = group ? static_cast<gid_t>(*group) : made.st_gid;
    if (made.st_uid != wantedOwner || made.st_gid != wantedGroup) {
        (void)::fchown(fd_, superuser ? wantedOwner : static_cast<uid_t>(-1), wantedGroup);
    }
    // After the owner and group: a change of them clears the set-ID bits.
    (void)::fchmod(fd_, static_cast<mode_t>(mode));
    if (::fstat(fd_, &made) != 0) {
        return ErrorOfErrno(errno);
    }
    // What could not be kept matters where someone would lose by it: the owner of the file replaced
    // (when it is no longer theirs) and the members of its group have then what the new file gives
    // them as members of its group or as anyone else.
    const std::string name = FromNativePath(found_.leaf());
    const unsigned permissions = mode & 0777;
    const unsigned asOwner = (permissions >> 6) & 7;
    const unsigned asGroup = (permissions >> 3) & 7;
    const unsigned asAnyone = permissions & 7;
    if ((made.st_mode & 0777) != permissions) {
        return ErrorOfAccessNotKept(name, "its permissions " + ModeText(mode));
    }
    if (made.st_gid != wantedGroup && (asGroup & ~asAnyone) != 0) {
        return ErrorOfAccessNotKept(name, "its group " + GroupName(wantedGroup));
    }
    if (made.st_uid != owner && (asOwner & ~(IsMember(owner, made.st_gid) ? asGroup : asAnyone)) != 0) {
        return ErrorOfAccessNotKept(name, "its owner " + UserName(owner));
    }
    return {};
}

void OutputFile::giveChosenAccess(const FileAccess* copyOf, const struct stat* replaced) const
{
    if (copyOf == nullptr && replaced == nullptr) {
        return; // a new file of the program's own, with the usual permissions
    }
    // A copy that takes the place of the user's own file shows no more than either.
    unsigned mode = copyOf != nullptr ? copyOf->mode & 0777 : replaced->st_mode & 07777;
    if (copyOf != nullptr && replaced != nullptr) {
        mode &= replaced->st_mode;
    }
    const unsigned group = copyOf != nullptr ? copyOf->group : replaced->st_gid;
    if (giveAccessOf(mode, ::geteuid(), group).failed()) {
        // The user's own group in place of the file's: it may see no more than everyone else.
        (void)::fchmod(fd_, static_cast<mode_t>(mode & ~static_cast<unsigned>(S_IRWXG)));
    }
}

FileError OutputFile::startInPlace()
{
    // As the system opens the file it stands for, to add to it: a file the shell opened to append
    // to keeps what it holds, and one it emptied is written from its start. A pipe without a reader
    // is refused rather than waited for.
    int fd = -1;
    do {
        fd = ::openat(found_.folder(), found_.leaf().c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return error_ = ErrorOfErrno(errno);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    fd_ = fd;
    inPlace_ = true;
    target_ = found_.text().string();
    startBuffer();
    return {};
}

void OutputFile::startBuffer()
{
    used_ = 0;
    if (capacity_ < kOutputChunk) {
        // Not zeroed: only the bytes written are ever touched.
        buffer_ = std::make_unique_for_overwrite<char[]>(kOutputChunk);
        capacity_ = kOutputChunk;
    }
}

FileError OutputFile::start(std::filesystem::path target, Kind kind, Permissions permissions, const FileAccess* copyOf)
{
    abandon();
    error_ = {};
    kind_ = kind;
    permissions_ = permissions;
    inPlace_ = false;
    if (target.empty() || !target.has_filename()) {
        return error_ = ErrorOfCode(kInvalidFileName);
    }
    // The name is followed once, here, and every later step works on the entry found. A link the
    // user's name leads through is followed where the system follows it for this user, so that the
    // file it points at is replaced and the link stays a link (a link to nothing yet makes the file
    // it names); where the system refuses to follow, so does the writer. A name of the program's own
    // choosing is never followed: what stands there is what would be replaced.
    const auto leaf = kind == Kind::Replacing ? FoundEntry::Leaf::Followed : FoundEntry::Leaf::AsItIs;
    if (const FileError refused = found_.find(target, leaf); refused.failed()) {
        return error_ = refused.code == kPathNotFound || refused.code == kFileNotFound
                            ? detail::ErrorOfOpen(ENOENT, target.string())
                            : refused;
    }
    return startFound(target.string(), copyOf);
}

FileError OutputFile::createChosen(const FoundEntry& at, const FileAccess* copyOf)
{
    abandon();
    error_ = {};
    kind_ = Kind::Chosen;
    permissions_ = Permissions::Default;
    inPlace_ = false;
    found_ = at.duplicate();
    if (!found_.found()) {
        return error_ = ErrorOfErrno(errno);
    }
    return startFound(found_.text().string(), copyOf);
}

// Makes the new file for the entry found (found_), `target` the name given, for messages.
FileError OutputFile::startFound(const std::string& target, const FileAccess* copyOf)
{
    const Kind kind = kind_;
    const Permissions permissions = permissions_;
    if (found_.opensInPlace()) {
        return startInPlace();
    }
    const int folder = found_.folder();
    const char* leafName = found_.leaf().c_str();
    struct stat existing {};
    const bool exists = ::fstatat(folder, leafName, &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && kind == Kind::New) {
        return error_ = ErrorOfErrno(EEXIST);
    }
    if (exists && kind == Kind::Chosen && !detail::IsUsersOwnFile(existing.st_mode, existing.st_uid)) {
        return error_ = refusedAtName(existing.st_mode, existing.st_uid);
    }
    // Only a file is replaced: a folder, a pipe, a socket or a device at the name is something else
    // that a writer must not put a file in place of.
    if (exists && !S_ISREG(existing.st_mode)) {
        return error_ = ErrorOfNotAFile(FromNativePath(found_.leaf()), existing.st_mode);
    }
    // A file that the user made read-only is not replaced, as it could not be overwritten in place.
    if (exists && ((existing.st_mode & 0222) == 0 || ::faccessat(folder, leafName, W_OK, 0) != 0)) {
        return error_ = ErrorOfCode(kAccessDenied);
    }

    // What earlier runs that were killed mid-way left of this name goes now.
    if (kind != Kind::New) {
        detail::RemoveLeftoverTemps(folder, found_.leaf());
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = detail::NewTempName(folder, found_.leaf());
        // Open for reading too, so that commit() can stamp what was written; the mode binds later
        // opens only, so one without read access does not hinder this one. Never through a link. A
        // file that takes over another's access, or a copy's, is made for its owner alone until it
        // has it, so that nobody else can open it meanwhile and read what goes into it later.
        const bool restricted = exists || copyOf != nullptr || permissions == Permissions::OwnerOnly;
        const int fd = ::openat(folder, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                restricted ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return error_ = detail::ErrorOfOpen(errno, target);
        }
        if (!detail::HoldNewTemp(fd, folder, temp)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        temp_ = std::move(temp);
        target_ = found_.text().string();
        startBuffer();
        FileError given;
        if (kind == Kind::Chosen) {
            giveChosenAccess(copyOf, exists ? &existing : nullptr);
        } else if (exists && permissions == Permissions::OwnerOnly) {
            given = giveAccessOf(S_IRUSR | S_IWUSR, existing.st_uid, std::nullopt);
        } else if (exists) {
            given = giveAccessOf(existing.st_mode & 07777, existing.st_uid, existing.st_gid);
        }
        if (given.failed()) {
            abandon();
            return error_ = given;
        }
        return {};
    }
    return error_ = ErrorOfCode(kAccessDenied);
}

FileError OutputFile::fail(FileError error)
{
    error_ = error;
    return error;
}

bool OutputFile::makeRoom(std::size_t bytes)
{
    // A file written in place gets its bytes only at commit(): they wait here, all of them.
    if (inPlace_) {
        const std::size_t grownCapacity = std::max(capacity_ * 2, used_ + bytes);
        auto grown = std::make_unique_for_overwrite<char[]>(grownCapacity);
        if (used_ > 0) {
            std::memcpy(grown.get(), buffer_.get(), used_);
        }
        buffer_ = std::move(grown);
        capacity_ = grownCapacity;
        return true;
    }
    return false;
}

FileError OutputFile::write(std::string_view bytes)
{
    if (error_.failed()) {
        return error_;
    }
    if (fd_ < 0) {
        return fail(ErrorOfCode(kFileNotOpen));
    }
    if (FaultStrikes(bytes.size())) {
        return fail(ErrorOfErrno(ENOSPC));
    }
    if (used_ + bytes.size() > capacity_ && !makeRoom(bytes.size())) {
        if (const FileError error = flush(); error.failed()) {
            return fail(error);
        }
        if (bytes.size() >= capacity_) {
            if (const FileError error = detail::WriteAll(fd_, bytes.data(), bytes.size()); error.failed()) {
                return fail(error);
            }
            return {};
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return {};
}

char* OutputFile::room(std::size_t most)
{
    if (used_ + most > capacity_ && !makeRoom(most)) {
        // A failure here is kept for wrote() to give; the room is still there to be filled.
        if (fd_ >= 0 && !error_.failed()) {
            if (const FileError error = flush(); error.failed()) {
                error_ = error;
            }
        }
        used_ = 0;
        if (most > capacity_) {
            buffer_ = std::make_unique_for_overwrite<char[]>(most);
            capacity_ = most;
        }
    }
    return buffer_.get() + used_;
}

FileError OutputFile::wrote(std::size_t bytes)
{
    if (error_.failed()) {
        return error_;
    }
    if (fd_ < 0) {
        return fail(ErrorOfCode(kFileNotOpen));
    }
    if (FaultStrikes(bytes)) {
        return fail(ErrorOfErrno(ENOSPC));
    }
    used_ += bytes;
    return {};
}

FileError OutputFile::flush()
{
    const FileError error = detail::WriteAll(fd_, buffer_.get(), used_);
    used_ = 0;
    return error;
}

FileError OutputFile::replaceTarget(const ReplaceCheck& mayReplace, HeldLock whenHeld, int folderFd)
{
    const Written written(fd_);
    const bool fresh = kind_ == Kind::New;
    const int folder = found_.folder();
    const char* leaf = found_.leaf().c_str();
    // The check may take a while (read the target, ask the user) and runs without the lock; a writer
    // that comes meanwhile changes what a cheap look at the target sees, and the check is asked
    // again. The last look is taken under the lock and the rename follows under it, so that no
    // writer of this program renames in between: of two saves at the same moment the later one sees
    // the earlier one's file. Without the lock (another program holds it, and the caller goes on all
    // the same) the last look still tells a writer that came before it.
    for (;;) {
        const TargetLook looked = LookAtTarget(found_);
        if (mayReplace && !AskCheck(*this, mayReplace, written)) {
            return ErrorOfCode(kTargetKept);
        }
        const ReplaceLock lock(folderFd, found_, target_,
                               whenHeld == HeldLock::NotWaitedFor ? std::chrono::milliseconds(0) : kLockPatience);
        if (lock.heldElsewhere() && whenHeld == HeldLock::Refuse) {
            return ErrorOfHeldLock(lock.onTheFile());
        }
        const TargetLook last = LookAtTarget(found_);
        if (mayReplace && last != looked) {
            continue;
        }
        // Only a regular file is replaced, and at a name of the program's own choosing only the
        // user's own: what was put at the name since create (a pipe, a link) stays as it is.
        if (last.present && kind_ == Kind::Chosen && !detail::IsUsersOwnFile(last.mode, last.owner)) {
            return refusedAtName(last.mode, last.owner);
        }
        if (last.present && !fresh && !S_ISREG(last.mode)) {
            return ErrorOfNotAFile(FromNativePath(found_.leaf()), last.mode);
        }
        // The file replaced is the one looked at last, whoever put it there since create: the new
        // file takes over who may use that one.
        if (last.present && kind_ == Kind::Replacing) {
            const FileError given = permissions_ == Permissions::OwnerOnly
                                        ? giveAccessOf(S_IRUSR | S_IWUSR, last.owner, std::nullopt)
                                        : giveAccessOf(last.mode & 07777, last.owner, last.group);
            if (given.failed()) {
                return given;
            }
        }
        RunAtLastLook(target_);
        // A new file takes its name only while the name is free: whatever appeared there meanwhile
        // stays as it is. So does a file that appeared where the last look found none: the next
        // round looks at it, and asks the check about it.
        if (fresh || !last.present) {
            if (::renameat2(folder, temp_.c_str(), folder, leaf, RENAME_NOREPLACE) == 0) {
                return {};
            }
            const int refused = errno;
            // Something took the name since the last look: looked at again.
            if (refused == EEXIST && !fresh) {
                continue;
            }
            if (fresh || refused != EINVAL) {
                return ErrorOfErrno(refused);
            }
            // A file system that cannot rename so: replaced as any other.
        }
        return ::renameat(folder, temp_.c_str(), folder, leaf) == 0 ? FileError{} : ErrorOfErrno(errno);
    }
}

FileError OutputFile::commit(const ReplaceCheck& mayReplace, HeldLock whenHeld)
{
    refusedAtTheName_ = false;
    if (error_.failed()) {
        abandon();
        return error_;
    }
    if (fd_ < 0) {
        return fail(ErrorOfCode(kFileNotOpen));
    }
    if (inPlace_) {
        const FileError error = writeInPlace(mayReplace);
        abandon();
        return error.failed() ? fail(error) : FileError{};
    }
    // The folder is opened anew (the found one, to read: a folder the user may write but not read
    // cannot be), to lock it, to sync the rename and to tell whether the file lies in the run's own
    // folder: what lies there goes when the run ends, and a crash leaves it to nobody, so neither the
    // file nor its folder is synced. Any other file is made durable.
    const std::string folder = std::filesystem::path(target_).parent_path().string();
    const int dir = ::openat(found_.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool lasting = dir < 0 || !detail::InRunFolder(folder, dir);
    FileError error = flush();
    if (!error.failed() && lasting && Synced(::fsync(fd_)) != 0 && errno != EINVAL && errno != EROFS) {
        error = ErrorOfErrno(errno);
    }
    if (!error.failed()) {
        RunAroundRename(target_, g_aroundRename.before);
    }
    // The new file stays open, and so held, until it has its place: a removal of leftovers running
    // meanwhile must not take it for one.
    if (!error.failed()) {
        error = replaceTarget(mayReplace, whenHeld, dir);
        refusedAtTheName_ = error.failed() && error.code != kTargetKept;
        if (!error.failed()) {
            // In its place, the new file is the target, whose lock the next writer takes: the new
            // file's own hold on it ends here.
            (void)::flock(fd_, LOCK_UN);
            RunAroundRename(target_, g_aroundRename.after);
        }
    }
    if (error.failed()) {
        ::unlinkat(found_.folder(), temp_.c_str(), 0);
    }
    temp_.clear();
    const int fd = fd_;
    fd_ = -1;
    if (kind_ == Kind::New && !error.failed()) {
        detail::RememberMadeFile(target_, fd);
    }
    // The bytes were made durable before the rename; a close that fails now loses none of them.
    (void)::close(fd);
    // Make the rename itself durable; a folder that cannot be synced does not undo the save.
    if (dir >= 0) {
        if (lasting && !error.failed()) {
            (void)Synced(::fsync(dir));
        }
        ::close(dir);
    }
    found_ = FoundEntry();
    if (error.failed()) {
        return fail(error);
    }
    return {};
}

FileError OutputFile::writeInPlace(const ReplaceCheck& mayReplace)
{
    if (mayReplace && !AskCheck(*this, mayReplace, Written(-1))) {
        return ErrorOfCode(kTargetKept);
    }
    FileError error = detail::WriteAll(fd_, buffer_.get(), used_);
    used_ = 0;
    struct stat info {};
    // What a terminal or a pipe is given is gone from here; a file's bytes are made durable.
    if (!error.failed() && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && Synced(::fsync(fd_)) != 0 &&
        errno != EINVAL && errno != EROFS) {
        error = ErrorOfErrno(errno);
    }
    if (!error.failed() && ::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
        error = ErrorOfErrno(errno);
    }
    return error;
}

void OutputFile::abandon()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    inPlace_ = false;
    if (!temp_.empty()) {
        ::unlinkat(found_.folder(), temp_.c_str(), 0);
        temp_.clear();
    }
    found_ = FoundEntry();
    used_ = 0;
}

std::string FileBeingReplaced()
{
    return t_asking != nullptr ? t_asking->foundName() : std::string();
}

long OutputReadBacks()
{
    return g_readBacks.load(std::memory_order_relaxed);
}

long OutputSyncs()
{
    return g_syncs.load(std::memory_order_relaxed);
}

// ---- ScopedWriteFault ---------------------------------------------------------------------------

ScopedWriteFault::ScopedWriteFault(std::size_t bytes)
{
    g_faultBytes.store(static_cast<std::int64_t>(bytes));
}

ScopedWriteFault::~ScopedWriteFault()
{
    g_faultBytes.store(-1);
}

// ---- ScopedAroundRename -------------------------------------------------------------------------

ScopedAroundRename::ScopedAroundRename(std::string_view name, std::function<void()> before, std::function<void()> after)
{
    g_aroundRename = {ToNativePath(name).string(), std::move(before), std::move(after)};
}

ScopedAroundRename::~ScopedAroundRename()
{
    g_aroundRename = {};
}

// ---- ScopedAtLastLook ---------------------------------------------------------------------------

ScopedAtLastLook::ScopedAtLastLook(std::string_view name, std::function<void()> atLastLook,
                                   std::function<void()> waiting)
{
    const std::lock_guard lock(g_atLastLookMutex);
    g_atLastLook = {ToNativePath(name).string(), std::move(atLastLook), std::move(waiting)};
}

ScopedAtLastLook::~ScopedAtLastLook()
{
    const std::lock_guard lock(g_atLastLookMutex);
    g_atLastLook = {};
}

// ---- ScopedUnreadableFile -----------------------------------------------------------------------

ScopedUnreadableFile::ScopedUnreadableFile(std::string_view name)
{
    g_unreadable = ToNativePath(name).string();
}

ScopedUnreadableFile::~ScopedUnreadableFile()
{
    g_unreadable.clear();
}

} // namespace platform::files
