#pragma once

// The run's own temporary files. Every temporary file of a program lives in one folder made fresh
// for the run (mkdtemp: a name nobody can guess, readable and enterable by the user alone) under
// $TMPDIR or, without it, the user's runtime folder; the folder goes, with all it holds, when the
// run ends. Another user can then neither read what the files hold nor plant a file or a link under
// a name the program uses. The files themselves are made new (O_CREAT|O_EXCL|O_NOFOLLOW, the user
// alone may read them): a name that is taken already is never opened, followed or replaced, and
// only a file that this run made is ever removed.
//
// A run holds a mark in its folder locked (flock) while it lives. A run killed before its end leaves
// its folder with the mark unlocked, and the next run of the same program removes that folder: only
// folders of that program's name holding the mark, and none whose run still holds it.

#include <string>
#include <string_view>

#include "platform/files/file_error.h"

namespace platform::files {

// The run's folder, made at the first call (a program text, no trailing "/"); empty when none
// could be made, and RunFolderError() then says why.
std::string RunFolder();
FileError RunFolderError();

// Removes the run's folder with all it holds now, as the end of the run would: for a program that
// ends without running its static destructors. A later RunFolder() makes a new one.
void EndRun();

// Writes `bytes` into `name` as a new file that the user alone may read. A name that is taken (a
// file, a link, a folder) fails with the system's "File exists" and stays as it was.
FileError WriteNewFile(std::string_view name, std::string_view bytes);

// Removes the file that this run made under `name` (with WriteNewFile, OutputFile::createNew or
// CreateTempFile). Anything else found under the name is left as it stands and reported as taken;
// nothing under the name is no failure.
FileError RemoveMadeFile(std::string_view name);

// True when `name` is the file that this run made there (and not something put in its place).
bool MadeFileExists(std::string_view name);

namespace detail {
// Records the open file `fd` as the one this run made under `nativeName`.
void RememberMadeFile(const std::string& nativeName, int fd);
// True when the open folder `folderFd`, named `nativeFolder`, is this run's folder or lies inside
// it. What lies there goes with the folder when the run ends and is read by nobody after a crash, so
// an output file there needs no sync. Told by the folders themselves: the name only picks the
// candidates, and the folder's parents are followed up to the run's folder by identity, so that a
// name through a link or "..", which leads out of the run's folder, is not taken for one inside it.
// False when no run folder has been made.
bool InRunFolder(const std::string& nativeFolder, int folderFd);
} // namespace detail

} // namespace platform::files
