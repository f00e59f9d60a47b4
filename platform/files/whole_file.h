#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/file_error.h"

namespace platform::files {

// Reads every byte of the file into `bytes`; the error of the open or of the read, if any (then
// `bytes` holds what was read before it).
FileError ReadWholeFile(std::string_view name, std::string& bytes);

// What ReadRegularFile found under a name.
enum class RegularFile {
    Read,    // a regular file, read whole into `bytes`
    Missing, // nothing under the name
    Foreign, // something else: a link (unless followed), a FIFO, a device, a folder, a file larger
             // than allowed, or a file that cannot be read
};
enum class Links { Refused, Followed };

// Reads a file under a name that others may have put something else in the place of (a lock beside
// a workbook in a shared folder, a list in a temporary folder): only a regular file of at most
// `most` bytes is read. The file is opened without waiting (a FIFO or a device would block the
// reader for good) and judged by what was opened, not by the name, so nothing swapped in between
// is read. `name` is in the system's form (UTF-8 as it stands).
RegularFile ReadRegularFile(const std::filesystem::path& name, std::size_t most, std::string& bytes,
                            Links links = Links::Refused);
// The same for the start of a file that may be of any size (a file a program is about to replace,
// judged by its first bytes): at most `most` bytes of a regular file are read, however long it is.
RegularFile ReadRegularFileStart(const std::filesystem::path& name, std::size_t most, std::string& bytes,
                                 Links links = Links::Refused);

// Writes `bytes` into `name` (in the system's form) as a new file, readable as the user's umask
// allows: a name that is taken (a file, a link, a FIFO), now or as it is made, is never opened,
// followed or written over, and fails with "File exists". A file that could not be written whole
// is removed again.
FileError WriteNewNamedFile(const std::filesystem::path& name, std::string_view bytes);

} // namespace platform::files
