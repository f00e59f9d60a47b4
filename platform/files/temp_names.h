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

#include <string>

namespace platform::files::detail {

// A new name for a file beside `target` (a native name, UTF-8), which never exceeds the folder's
// longest file name.
std::string NewTempName(const std::string& target);

// Removes the leftovers of earlier replacements of `target`: the user's own regular files of its
// temporary names that no writer holds. Links and folders are left alone; what cannot be removed stays.
void RemoveLeftoverTemps(const std::string& target);

// Takes the writer's lock on a new file just made under `name`; false (the caller makes another)
// when that name no longer names the file, because a removal of leftovers took it first, or when
// another process holds the file: that is never waited for, and the file is given up.
bool HoldNewTemp(int fd, const std::string& name);

} // namespace platform::files::detail
