#pragma once

// The names of the new files that replace a file as a whole (file_io.h's OutputFile, file_system.h's
// BackupFile): each is made beside the file it replaces, hidden, as "." + the file's name +
// ".~keelmark~" + six random letters and digits. The mark in the middle is this program's own: no
// person and no other program picks it, so a hidden copy the user keeps beside the file
// (".club.blw.backup", ".club.blw.260517") or another program's temporary file never carries it. A
// name too long for that keeps as much of its start as the folder allows, so that the longest legal
// names can be replaced too.
//
// A writer holds an exclusive lock (flock) on its new file until it has been renamed into place. A
// new file of this program's pattern that is the user's own and that nobody holds is a leftover of a
// run that was killed mid-way, and the next replacement of that name removes it; nothing else is
// ever removed.

#include <fcntl.h>

#include <string>

namespace platform::files::detail {

// A new name (native bytes) for a file beside `leaf` in the open folder `folder`, which never
// exceeds the folder's longest file name.
std::string NewTempName(int folder, const std::string& leaf);

// Removes the leftovers of earlier replacements of `leaf` in the open folder `folder`: the user's own
// regular files of its temporary names that no writer holds. Links and folders are left alone; what
// cannot be removed stays.
void RemoveLeftoverTemps(int folder, const std::string& leaf);

// Takes the writer's lock on a new file just made as `name` in the open folder `folder` (AT_FDCWD
// for a name taken as it stands); false (the caller makes another) when that name no longer names
// the file, because a removal of leftovers took it first, or when another process holds the file:
// that is never waited for, and the file is given up.
bool HoldNewTemp(int fd, int folder, const std::string& name);
inline bool HoldNewTemp(int fd, const std::string& name)
{
    return HoldNewTemp(fd, AT_FDCWD, name);
}

} // namespace platform::files::detail
