#pragma once

// How publishing reads its own files (templates, styles, effect scripts) and where it finds them.

#include <string>
#include <string_view>

#include "platform/files/file_error.h"
#include "platform/files/line_text.h"

namespace km::publishing {

// A folder and a name inside it, joined by one "/".
std::string JoinPath(std::string_view folder, std::string_view name);
// A folder below the program folder ("templates", "styles", "javascript").
std::string ProgramSubfolder(std::string_view name);

// A template, style or script file read line by line: lines end at LF, are cut at 1000
// characters and come without their control characters (CR included).
class LineFile {
public:
    // False when the file cannot be opened (see error()).
    bool open(std::string_view path);
    // The next line; false at the end of the file, after a read error or when not open.
    bool next(std::string& line);
    // The step that failed last: the open, or the read that ended the file early.
    const platform::files::FileError& error() const { return error_; }
    bool notFound() const;
    // True when reading stopped at an error rather than at the end of the file.
    bool readFailed() const { return error_.failed(); }

private:
    platform::files::LineTextReader reader_{1000};
    platform::files::FileError error_;
};

} // namespace km::publishing
