#pragma once

#include "platform/files/file_error.h"
#include "platform/files/file_io.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// File names are program texts (Windows-1252); on disk they are the system's bytes (UTF-8 as a
// rule). These two convert without losing a byte (NameToSystem and NameFromSystem, codepage.h);
// every other function here takes and gives program texts.
std::filesystem::path ToNativePath(std::string_view name);
std::string FromNativePath(const std::filesystem::path& path);

bool FileExists(std::string_view name);   // an existing file (not a folder)
bool FolderExists(std::string_view name); // an existing folder
bool PathExists(std::string_view name);   // anything of that name: a file, a folder, a device, a pipe

// The process's current folder (file dialogs start there and relative names are taken from it);
// empty when it cannot be read. Setting it fails, leaving it as it was, when the folder cannot be
// entered.
std::string CurrentFolder();
bool SetCurrentFolder(std::string_view folder);

// Copies a file to `to`, a name the program chose for itself (a copy in the temporary folder, a
// picture beside a page): the copy is written beside `to` and renamed into place, so `to` is either
// its old self or a whole copy, never half a file. `to` is never followed through a link and
// replaces only the user's own regular file (OutputFile::createChosen): anything else there stays
// and the copy fails naming it. The copy shows no more than the file: it gets its permissions and
// group. `whenHeld` is what its commit does when another program holds the lock around the rename
// (file_io.h): refused, the copy fails with kSharingViolation.
FileError CopyFile(std::string_view from, std::string_view to, HeldLock whenHeld = HeldLock::Refuse);
// The name of the file that `name` stands for, as the system follows it for this user: a link is
// followed to its end (a replacement by an OutputFile replaces that file, and the link stays) where
// the system follows it, and a link to nothing yet names the file it would make (found_entry.h walks
// it). A link's text is joined to the name of the folder the link lies in, and a ".." in it is left
// to the system, which takes it from the folder a linked folder stands for. Where the system refuses
// to follow (a link that its link protection keeps from this user, such as another user's link in a
// shared sticky folder; a loop; more links than it follows), `followed` is the name as given and
// the result is the system's refusal, which a writer passes on, writing nothing.
FileError FollowLinks(const std::filesystem::path& path, std::filesystem::path& followed);
// The same without the refusal: the name itself where the system refuses, or no link is there.
std::string LinkedFileName(std::string_view name);
// The same for a name in the system's form.
std::filesystem::path LinkedPath(const std::filesystem::path& path);
// `path` without the parts that make no difference to the system's walk of it: "." and empty parts
// go, and so does a folder with the ".." after it where that folder is a real one (not a link), as
// ".." leads back to the folder it lies in. A ".." after a link, or after a name that is no folder,
// stays: the system takes it from the folder a linked folder stands for, or finds nothing, and so
// does the name kept.
std::filesystem::path TidiedPath(const std::filesystem::path& path);
// Whether two names stand for one file: the same file on the same device however it is reached (a
// linked folder, "..", a second hard name). A name that names nothing (yet) is taken as its
// resolved path, compared case and all: two names differing only in case are two files here. A
// blank name stands for no file.
bool SameFile(std::string_view a, std::string_view b);
// Renames a file, replacing `to`; both must be on one file system.
FileError RenameFile(std::string_view from, std::string_view to);
// Removes a file; a file that is not there gives kFileNotFound.
FileError RemoveFile(std::string_view name);

// The files of a folder whose names match a pattern of "*" and "?" (letters compared without
// regard to case, as "*.csv" also finds "PY.CSV"), sorted by name; full names. An empty list when
// the folder cannot be read.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern);

// The system's temporary folder (TMPDIR, else /tmp), shared with every user: files of the program
// go into the run's own folder inside it (run_files.h), never straight into it.
std::string TempFolder();
// Creates a new, empty file with a unique name in the run's own folder (run_files.h),
// "<prefix>XXXXXX<extension>" ("blw" and ".htm" give "<run folder>/blwA1b2C3.htm"), and gives its
// full name; the file is left in place for the caller and goes with the folder when the run ends.
FileError CreateTempFile(std::string_view prefix, std::string_view extension, std::string& name);
// Creates a new, empty folder with a unique name in the run's own folder, "<prefix>XXXXXX", open to
// its owner only, and gives its full name (without a trailing "/"); a file put in it may then carry
// a name of the caller's choosing without meeting another's.
FileError CreateTempFolder(std::string_view prefix, std::string& name);

} // namespace platform::files
