/*
 * Reads and writes line texts over InputBytes and OutputFile. The reader joins a line from the
 * buffered chunks it spans, and each open resets its error and line count. The writer shapes lines
 * through AppendTextLine; they replace the target only at commit.
 */
#include "platform/files/line_text.h"

namespace platform::files {

LineTextReader::LineTextReader(std::size_t maxLength) : maxLength_(maxLength) {}

FileError LineTextReader::open(std::string_view name)
{
    error_ = {};
    lines_ = 0;
    return input_.open(name);
}

void LineTextReader::openText(std::string text)
{
    error_ = {};
    lines_ = 0;
    input_.openText(std::move(text));
}

void LineTextReader::close()
{
    input_.close();
}

bool LineTextReader::next(std::string& line)
{
    if (!input_.isOpen()) {
        error_ = ErrorOfCode(kFileNotOpen);
        return false;
    }
    line.clear();
    std::string_view chunk = input_.buffered();
    // Empty means the end of the data or a read error; a blank line still holds its line feed.
    if (chunk.empty()) {
        error_ = input_.error();
        return false;
    }
    while (!chunk.empty()) {
        const std::size_t stop = chunk.find('\n');
        std::string_view part = chunk.substr(0, stop);
        if (maxLength_ != 0) {
            // The limit counts bytes from earlier chunks: with 1000 allowed and 990 held, 10 more
            // are taken, while the rest is still skipped.
            part = part.substr(0, maxLength_ > line.size() ? maxLength_ - line.size() : 0);
        }
        line.append(part);
        if (stop != std::string_view::npos) {
            input_.skip(stop + 1);
            break;
        }
        input_.skip(chunk.size());
        chunk = input_.buffered();
    }
    // A read error after some bytes still returns them as a line, with the error set.
    error_ = input_.error();
    ++lines_;
    return true;
}

void AppendTextLine(std::string& text, std::string_view line, std::size_t maxLength)
{
    if (maxLength != 0) {
        line = line.substr(0, maxLength);
    }
    // Trimming follows the cut: "ab cd" cut to 3 gives "ab".
    const std::size_t last = line.find_last_not_of(' ');
    text.append(last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1));
    text += "\r\n";
}

LineTextWriter::LineTextWriter(std::size_t maxLength) : maxLength_(maxLength) {}

FileError LineTextWriter::create(std::string_view name, Permissions permissions)
{
    return output_.create(name, permissions);
}

FileError LineTextWriter::writeLine(std::string_view line)
{
    line_.clear();
    AppendTextLine(line_, line, maxLength_);
    return output_.write(line_);
}

FileError LineTextWriter::commit()
{
    return output_.commit();
}

void LineTextWriter::abandon()
{
    output_.abandon();
}

} // namespace platform::files
