#pragma once

// Line-text files: one text per line.
//
// Reading: a line ends at a line feed; the line is given without it (a CR before it stays, for the
// caller to remove with the other control characters); a line longer than the reader's length is
// cut and the rest of it skipped. The last line needs no line feed.
//
// Writing: each line is cut to the writer's length, its trailing blanks are removed and it is ended
// by CR LF.

#include "platform/files/file_error.h"
#include "platform/files/file_io.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::files {

class LineTextReader {
public:
    // Lines longer than `maxLength` bytes are cut; 0 means no limit.
    explicit LineTextReader(std::size_t maxLength = 1000);

    FileError open(std::string_view name); // for reading only
    void openText(std::string text);       // reads lines from a text in memory
    void close();
    bool isOpen() const { return input_.isOpen(); }

    // Reads the next line. False at the end of the data, after a read error, or when the reader is
    // not open (see error()).
    bool next(std::string& line);
    const FileError& error() const { return error_; }
    long lineNumber() const { return lines_; }

private:
    std::size_t maxLength_;
    InputBytes input_;
    FileError error_;
    long lines_ = 0;
};

// Appends `line` to `text` as a line-text file holds it: cut to `maxLength` bytes (0: no limit),
// trailing blanks removed, CR LF after it. What LineTextWriter writes, for a file built in memory.
void AppendTextLine(std::string& text, std::string_view line, std::size_t maxLength = 1000);

class LineTextWriter {
public:
    // Lines longer than `maxLength` bytes are cut; 0 means no limit.
    explicit LineTextWriter(std::size_t maxLength = 1000);

    // Starts a new file that replaces `name` when committed; `name` is untouched until then.
    FileError create(std::string_view name, Permissions permissions = Permissions::Default);
    FileError create(std::string_view name, NamedBy by) { return output_.create(name, by); }
    FileError writeLine(std::string_view line);
    // Puts the file in place of `name`; without it (or after a failure) `name` stays as it was.
    FileError commit();
    void abandon();

private:
    std::size_t maxLength_;
    OutputFile output_;
    std::string line_;
};

} // namespace platform::files
