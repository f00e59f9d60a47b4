#pragma once

// The byte-level file access shared by the drivers (delimited.h, line_text.h): a buffered reader of
// a file or of a text in memory, and an output file that replaces its target as a whole.

#include "platform/files/file_error.h"
#include "platform/files/file_stamp.h"
#include "platform/files/found_entry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace platform::files {

// Who may read a file that an output file creates. `Default` keeps the permissions of the file
// being replaced, or gives a new file the usual ones (as the user's umask allows); `OwnerOnly` is
// for files that hold the user's secrets.
enum class Permissions { Default, OwnerOnly };

// Who may see a file's bytes: its permissions (the lower twelve bits of its mode) and its group. A
// copy of the file is given no more (OutputFile::createChosen).
struct FileAccess {
    unsigned mode = 0;
    unsigned group = 0;
};

// Who chose a file's name: the user (typed it, picked it, or agreed to it in a window), whose links
// are followed where the system follows them; or the program itself (a default name that no window
// shows, a name beside a file), which is never followed (OutputFile::createChosen).
enum class NamedBy { User, Program };

// One file on one device, whatever names it goes by.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Reads bytes from a file opened for reading only (a read-only file opens; nothing is locked), or
// from a text in memory, through one buffer.
class InputBytes {
public:
    static constexpr int kEnd = -1;

    InputBytes() = default;
    ~InputBytes();
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;

    FileError open(std::string_view name);
    void openText(std::string text);
    void close();
    bool isOpen() const { return open_; }
    // Who may see the open file's bytes; false for a text in memory.
    bool access(FileAccess& access) const;

    // The next byte (0..255), or kEnd at the end of the data or after a read error.
    int get()
    {
        if (pos_ == end_ && !refill()) {
            return kEnd;
        }
        return static_cast<unsigned char>(data_[pos_++]);
    }
    int peek()
    {
        if (pos_ == end_ && !refill()) {
            return kEnd;
        }
        return static_cast<unsigned char>(data_[pos_]);
    }
    // The bytes that are buffered now, from the current one on (none at the end); skip() moves past
    // some of them. Lets a driver scan a run of plain bytes at once.
    std::string_view buffered()
    {
        if (pos_ == end_) {
            refill();
        }
        return {data_ + pos_, end_ - pos_};
    }
    void skip(std::size_t count) { pos_ += count; }

    // A read error that ended the data early; none at a plain end.
    const FileError& error() const { return error_; }

private:
    bool refill();

    bool open_ = false;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::string text_;
    const char* data_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    FileError error_;
};

// What a commit does when another process holds the lock it takes around its last look at the
// target and its rename (OutputFile::commit) for all of kLockPatience.
enum class HeldLock {
    Refuse,            // the commit fails with kSharingViolation; the target stays as it is
    ReplaceAllTheSame, // the last look and the rename go on without the lock
    NotWaitedFor,      // as ReplaceAllTheSame, at once: for a writer that keeps a lock of its own
};
// How long a commit waits for that lock. A writer of this program holds it for a moment only.
inline constexpr std::chrono::milliseconds kLockPatience{2000};

// A file that replaces `name` as a whole: the bytes go to a new file beside it, which commit()
// renames over `name`. Until then `name` is untouched, and a writer that fails or is dropped
// without commit() leaves it as it was (the new file is removed). A read-only `name` is not
// replaced (Access Denied). The new file takes over who may use the one it replaces, before any
// byte goes into it: its permissions and group, and, where the system lets (the superuser), its
// owner, so that a colleague's save leaves the file to everyone who could open and save it before.
// Where that cannot be kept so that its owner and its group lose nothing (a group the user is not a
// member of, where the group could do more than anyone; an owner who is not of the group), the file
// is not replaced and the step fails saying so (ErrorOfAccessNotKept), now or at commit(). A name
// that the system opens as a file already open (/dev/stdout, /dev/fd/N, /proc/self/fd/N: a pipe, a
// terminal, a file the shell opened to append to) is written in place as the system opens it,
// adding to what is there, and only at commit(): nothing is renamed over it.
class OutputFile {
public:
    // The new file as a check of commit() sees it: its stamp, which the file at the name has once
    // the new one is in place (a rename keeps it), read back from the new file only when a check
    // asks for it, and then once however often it is asked.
    class Written {
    public:
        explicit Written(int fd) : fd_(fd) {}
        const FileStamp& stamp() const;

    private:
        int fd_;
        mutable std::optional<FileStamp> stamp_;
    };
    // Asked by commit() whether the file at the name may be replaced now, given the new file.
    // Another writer may have put a file there since the caller last looked.
    using ReplaceCheck = std::function<bool(const Written& written)>;

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    FileError create(std::string_view name, Permissions permissions = Permissions::Default);
    // create() or createChosen(), as `by` says.
    FileError create(std::string_view name, NamedBy by);
    // The same for a name already in the system's form (UTF-8 bytes as they stand, as the
    // environment gives them), which may hold characters that Windows-1252 lacks.
    FileError createNative(std::filesystem::path target, Permissions permissions = Permissions::Default);
    // A new file that the user alone may read, for the run's temporary files (run_files.h): a
    // `name` that is taken (a file, a link) is never followed or replaced and fails with "File
    // exists", now or at commit(); the new file beside it is opened O_CREAT|O_EXCL|O_NOFOLLOW.
    FileError createNew(std::string_view name);
    // A file at a name the program chose for itself (a backup beside a file, a copy in the temporary
    // folder, a page beside a series), which no user typed: the name is never followed through a
    // link, and it is made new or replaces only the user's own regular file. Anything else that
    // holds the name (a link, a pipe, a socket, another user's file) stays as it is and the step
    // fails with an error naming it, now or at commit(). A copy of a file (`copyOf`: who may see the
    // file copied) shows no more than the file: it gets the file's permissions and group, or, where
    // the user may not give it that group, no more than the file gives everyone else.
    FileError createChosen(std::string_view name, const FileAccess* copyOf = nullptr);
    // The same at a name found already (FoundEntry::Leaf::AsItIs), so that the file is made in that
    // very folder.
    FileError createChosen(const FoundEntry& at, const FileAccess* copyOf);
    // A name that reaches the very entry that create found (the file a link of its name stood for
    // then) and that commit() replaces, however the names on the way change meanwhile: the name for
    // a check of commit() to look at, as it must look at the file the rename replaces. Valid while
    // the file is open (until commit() returns); empty when none is.
    std::string foundName() const;
    // The name of that entry for messages (a program text): the name given, its links followed.
    // Valid from create() on, also after commit().
    std::string targetName() const;
    // The new file, which commit() puts in the target's place. Valid while the file is open.
    FileIdentity identity() const;
    // Appends bytes (buffered). After a failure every further call fails with the same error.
    FileError write(std::string_view bytes);
    // Formats straight into the buffer: room() gives space for at most `most` bytes at its end
    // (writing out what is buffered first when they would not fit); the caller fills some of it and
    // hands over how many with wrote(), which counts as a write() of those bytes. A writer of many
    // small records so formats each once, where it is written.
    char* room(std::size_t most);
    FileError wrote(std::size_t bytes);
    // Writes out what is buffered, makes it durable and renames the new file over the target (and
    // makes the rename durable). A file in the run's own folder (run_files.h), which goes when the
    // run ends, is renamed without either sync. A check, when given, is asked after the bytes are
    // durable, and again whenever the target changed while it was asked; when it answers false the
    // target stays as it is, the new file is removed and the result is kTargetKept. The last look at
    // the target and the rename happen under a lock on the target's folder that every output file
    // of every instance and tool takes there, so that no other save renames in between (the check
    // itself, which may ask the user, runs without it). Where the folder cannot be read, the lock is
    // taken on the target itself, and a target that the last look found absent is renamed into place
    // only while its name is still free (else looked at again). The lock is waited for kLockPatience
    // at most: another program that holds it longer gets the commit `whenHeld` says. The name is
    // the one create followed: the last look and the rename concern the entry found then, and what
    // stands there at the last look and is not a regular file (a pipe, a link) is not replaced.
    FileError commit(const ReplaceCheck& mayReplace = {}, HeldLock whenHeld = HeldLock::Refuse);
    // Drops the new file; the target stays as it was.
    void abandon();
    bool isOpen() const { return fd_ >= 0; }
    // Whether the last commit() failed at the target's name (its last look or its rename: something
    // put there that is not replaced, a rename the system refused) rather than while its bytes were
    // written out: the step a message names.
    bool refusedAtTheName() const { return refusedAtTheName_; }

private:
    enum class Kind { Replacing, New, Chosen };
    FileError start(std::filesystem::path target, Kind kind, Permissions permissions, const FileAccess* copyOf);
    FileError startFound(const std::string& target, const FileAccess* copyOf);
    FileError startInPlace();
    void startBuffer();
    FileError flush();
    bool makeRoom(std::size_t bytes);
    FileError fail(FileError error);
    FileError writeInPlace(const ReplaceCheck& mayReplace);
    FileError replaceTarget(const ReplaceCheck& mayReplace, HeldLock whenHeld, int folderFd);
    FileError refusedAtName(unsigned mode, unsigned owner) const;
    // Gives the new file `mode`, `group` (none: the one it has) and, where the system lets (the
    // superuser), `owner`, before any byte goes into it; fails (ErrorOfAccessNotKept) where what the
    // system keeps it from having would leave `owner` or the group's members less than they had.
    FileError giveAccessOf(unsigned mode, unsigned owner, std::optional<unsigned> group) const;
    // The same for a file at a name of the program's choosing: a copy gets its file's access, a file
    // that replaces the user's own keeps that one's; where the group cannot be given, the group's
    // rights go instead.
    void giveChosenAccess(const FileAccess* copyOf, const struct stat* replaced) const;

    int fd_ = -1;
    FoundEntry found_;               // the target's folder and its name there
    std::string target_;             // the target's name as found (native, UTF-8): for the run's records and seams
    std::string temp_;               // the new file's name in the target's folder
    std::unique_ptr<char[]> buffer_; // capacity_ bytes, of which used_ wait to be written out
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    FileError error_;
    Kind kind_ = Kind::Replacing;
    bool inPlace_ = false; // written in place at commit(); the bytes wait in the buffer
    bool refusedAtTheName_ = false;
    Permissions permissions_ = Permissions::Default;
};

// Inside a check that an output file's commit() asks (its ReplaceCheck): a name that reaches the
// file that commit replaces (that output file's foundName()), so that a check made before its writer
// (a save's "unchanged since read", which knows only the name it was given) looks at the very file
// the rename replaces. Empty outside such a check.
std::string FileBeingReplaced();

// How many times output files have read their new file back, for a check that asked for its stamp,
// for the tests that tell what a commit reads.
long OutputReadBacks();

// How many syncs output files have asked of the system so far (of a file's bytes and of its
// folder's entry: two for each file replaced outside the run's folder, none inside it), for the
// tests that tell which files a run makes durable.
long OutputSyncs();

// Test seam: while an object lives, output files fail as a full disk would once `bytes` more bytes
// have been handed to them (counted over every output file, at the call that crosses the limit),
// so that tests can prove that a save which fails half-way loses nothing.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(std::size_t bytes);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// Test seam: while an object lives, a commit() of an output file whose target is `name` runs
// `before` once its bytes are durable, before its check and rename (as if another program wrote
// the file just then), and `after` just after the rename. Neither runs for the commits they make.
class ScopedAroundRename {
public:
    ScopedAroundRename(std::string_view name, std::function<void()> before, std::function<void()> after = {});
    ~ScopedAroundRename();
    ScopedAroundRename(const ScopedAroundRename&) = delete;
    ScopedAroundRename& operator=(const ScopedAroundRename&) = delete;
};

// Test seam: while an object lives, the first commit() of an output file whose target is `name` to
// take its last look at it runs `atLastLook` between that look and its rename, holding the lock that
// commits take there (as if another save came just then); any commit() of that target that finds
// the lock taken runs `waiting` before it waits for it. Lets a test race two saves step by step.
class ScopedAtLastLook {
public:
    ScopedAtLastLook(std::string_view name, std::function<void()> atLastLook, std::function<void()> waiting);
    ~ScopedAtLastLook();
    ScopedAtLastLook(const ScopedAtLastLook&) = delete;
    ScopedAtLastLook& operator=(const ScopedAtLastLook&) = delete;
};

// Test seam: while an object lives, opening `name` for reading fails as it does for a file that the
// user may not read (Access Denied), also where the tests run as the superuser, who reads any file.
class ScopedUnreadableFile {
public:
    explicit ScopedUnreadableFile(std::string_view name);
    ~ScopedUnreadableFile();
    ScopedUnreadableFile(const ScopedUnreadableFile&) = delete;
    ScopedUnreadableFile& operator=(const ScopedUnreadableFile&) = delete;
};

namespace detail {
// Whether what a look found (its type and owner, as stat gives them) is the user's own regular file:
// the only thing a name of the program's own choosing may replace or be made a second name of.
bool IsUsersOwnFile(unsigned mode, unsigned owner);
// The error for a failed open of `nativeName`: "Path Not Found" rather than "File Not Found" when
// the folder is missing.
FileError ErrorOfOpen(int errnoValue, const std::string& nativeName);
// Six random letters and digits, for the name of a new file beside another.
std::string RandomSuffix();
// Reads until `count` bytes are in or the file ends, going on after an interrupted read: the number
// of bytes read, fewer than `count` only at the end; -1 on a read error.
long ReadUpTo(int fd, char* buffer, std::size_t count);
// Writes every byte to the open file, going on after an interrupted write.
FileError WriteAll(int fd, const char* data, std::size_t size);
// Writes what remains of `in` to `out`: the read's error, or the write's.
FileError CopyBytes(InputBytes& in, OutputFile& out);
} // namespace detail

} // namespace platform::files
