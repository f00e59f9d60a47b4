#pragma once

// The backup that a save keeps of a file while an OutputFile replaces it, under a name the program
// chose beside it ("club.bl~" beside "club.blw"). The replacement renames a whole new file over the
// file only once it is written, so the file itself stays whole until then whatever happens: the
// backup is a second safeguard, never a reason for a save to fail. What stands at the backup's name
// and is not the user's own regular file (another user's backup of the same series, left by a save
// that was killed; a link, a pipe) is kept as it is and no backup is made. A backup shows no more
// than its file, and what a save made is what it removes, in the folder it found.

#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/found_entry.h"

#include <string_view>

namespace platform::files {

class BackupOfFile {
public:
    BackupOfFile() = default;
    // Removes the backup made, as remove() does.
    ~BackupOfFile();
    BackupOfFile(const BackupOfFile&) = delete;
    BackupOfFile& operator=(const BackupOfFile&) = delete;

    // Makes `to` hold what `from` holds now: a second name of the same file where the file system
    // gives one and the file is the user's own, which copies nothing (the replacement puts a new
    // file in place of `from`, so the second name keeps the old bytes); else a copy, with the file's
    // permissions and group (OutputFile::createChosen), whose rename follows `whenHeld` as a save's
    // does (a held lock refused gives kSharingViolation, so that the save asks its question). `to` is
    // either its old self or the backup, never half a file. Nothing is made, and nothing fails, where
    // `to` holds something other than the user's own regular file (now or when the copy takes its
    // place), or where `from` is written in place (/dev/stdout): nothing of it is replaced. Any other
    // failure (the file cannot be read, the copy cannot be written) is the copy's error.
    FileError make(std::string_view from, std::string_view to, HeldLock whenHeld = HeldLock::Refuse);
    bool made() const { return at_.found(); }
    // Removes the backup made, from the folder it was made in, while its name there still stands for
    // the very file made; whatever took the name since stays. One that cannot be removed only stays.
    void remove();

private:
    FoundEntry at_;         // the backup's folder and name, while a backup made is there
    FileIdentity identity_; // the file made there
};

} // namespace platform::files
