/*
 * Reads and writes delimited records, streaming through the buffers of the file layer instead of
 * holding a whole file. After open or openText, each next() call has readValue consume one value
 * up to its stop byte, then takes that byte itself to decide between another field, the end of the
 * record and the end of the data. The two share the line count and the overflow flag, and endAt
 * settles the final state. Writing goes the other way: a record's largest possible size is
 * reserved, the record is formatted in place and the bytes used are reported; create comes first
 * and commit last.
 */
#include "platform/files/delimited.h"

#include <array>
#include <cstring>

namespace platform::files {
namespace {

// Compared as unsigned, so that accented letters (0x80 and above) count as content where char is
// signed.
bool HasPrintable(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) > ' ') {
            return true;
        }
    }
    return false;
}

// Appends bytes to a field while it has room; a null field (beyond the last width) keeps nothing.
// Notes in `dropped` when bytes other than blanks and control characters were not kept.
void Keep(std::string* field, std::size_t width, std::string_view bytes, bool& dropped)
{
    if (field == nullptr) {
        dropped = dropped || HasPrintable(bytes);
        return;
    }
    if (width != 0) {
        // Guards the unsigned subtraction. With width 5, three bytes held and "abcd" arriving,
        // room is 2: "ab" is kept and "cd" sets `dropped`, which is not cleared here.
        const std::size_t room = width > field->size() ? width - field->size() : 0;
        dropped = dropped || (bytes.size() > room && HasPrintable(bytes.substr(room)));
        bytes = bytes.substr(0, room);
    }
    field->append(bytes);
}

// The most bytes AppendRecord writes for the fields: every byte a quote, doubled.
std::size_t MostRecordBytes(std::span<const std::string_view> fields)
{
    // Two bytes for CR LF, then per field its doubled size plus two quotes and a delimiter. The
    // fields "ab" and "" reserve 2 + 7 + 3 = 12 bytes, of which 9 are written.
    std::size_t most = 2;
    for (const std::string_view field : fields) {
        most += 2 * field.size() + 3;
    }
    return most;
}

// Writes one record at `out` and gives the end of what it wrote (at most MostRecordBytes).
char* AppendRecord(char* out, std::span<const std::string_view> fields, char delimiter)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            *out++ = delimiter;
        }
        *out++ = '"';
        out = AppendDelimitedValue(out, fields[i]);
        *out++ = '"';
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

bool HoldsMoreThanPadding(std::string_view afterEndMark)
{
    // The length is given explicitly because the set ends with a zero byte, which would otherwise
    // be taken as the terminator.
    constexpr std::string_view kPadding(" \t\r\n\x1A\0", 6);
    return afterEndMark.find_first_not_of(kPadding) != std::string_view::npos;
}

// The position of the first byte of `chunk` that `stops` marks, or npos.
std::size_t FindStop(std::string_view chunk, const std::array<bool, 256>& stops)
{
    const char* data = chunk.data();
    const std::size_t size = chunk.size();
    for (std::size_t i = 0; i < size; ++i) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes.
        if (stops[static_cast<unsigned char>(data[i])]) {
            return i;
        }
    }
    return std::string_view::npos;
}

// ---- DelimitedReader ----------------------------------------------------------------------------

DelimitedReader::DelimitedReader(std::vector<std::size_t> widths, char delimiter)
    : widths_(std::move(widths)), delimiter_(delimiter)
{
    // Ctrl-Z is missing from this table on purpose of the format: inside quotes it is data.
    // Likewise the double quote is no stop in plainStops_, so it is data in an unquoted value.
    quotedStops_['"'] = true;
    quotedStops_['\n'] = true; // counted, for the line of an end mark
    plainStops_[static_cast<unsigned char>(delimiter_)] = true;
    plainStops_['\n'] = true;
    plainStops_[static_cast<unsigned char>(kCtrlZ)] = true;
}

FileError DelimitedReader::open(std::string_view name)
{
    error_ = {};
    records_ = 0;
    line_ = 1;
    earlyEndMarkLine_ = 0;
    ended_ = false;
    return input_.open(name);
}

void DelimitedReader::openText(std::string text)
{
    error_ = {};
    records_ = 0;
    line_ = 1;
    earlyEndMarkLine_ = 0;
    ended_ = false;
    input_.openText(std::move(text));
}

void DelimitedReader::close()
{
    // recordNumber() and earlyEndMarkLine() keep their answers after closing, until the next open.
    input_.close();
}

bool DelimitedReader::next(std::vector<std::string>& fields)
{
    if (!input_.isOpen()) {
        error_ = ErrorOfCode(kFileNotOpen);
        return false;
    }
    // error_ stays as endAt left it, so repeated calls after the end keep giving the same reason.
    if (ended_) {
        return false;
    }
    // Looked at before a record is begun, so a line feed at the end of the file does not produce
    // an extra empty record. `fields` is left untouched in this case.
    const int first = input_.peek();
    if (first == InputBytes::kEnd || first == static_cast<unsigned char>(kCtrlZ)) {
        // The mark is consumed first, so that endAt examines only what follows it.
        input_.skip(first == InputBytes::kEnd ? 0 : 1);
        endAt(first);
        return false;
    }
    overflowed_ = false;
    fields.resize(widths_.size());
    for (std::string& field : fields) {
        field.clear();
    }
    const int delimiter = static_cast<unsigned char>(delimiter_);
    // Runs past the last width on purpose: surplus values must still be consumed to reach the end
    // of the record. With one width, "a,b" keeps "a", reads "b" into no field and sets
    // overflowed_.
    for (std::size_t index = 0;; ++index) {
        std::string* field = index < fields.size() ? &fields[index] : nullptr;
        readValue(field, field != nullptr ? widths_[index] : 0);
        const int end = input_.get();
        if (end == delimiter) {
            continue;
        }
        if (end == '\n') {
            ++line_;
        } else { // the end of the data or a Ctrl-Z
            // A last record without a line feed still counts and is returned; the following call
            // gives false through ended_.
            endAt(end);
        }
        ++records_;
        return true;
    }
}

void DelimitedReader::endAt(int c)
{
    ended_ = true;
    if (c == static_cast<unsigned char>(kCtrlZ)) {
        // The padding may span several buffers, so each is checked and skipped until the data runs
        // out or something else turns up.
        for (std::string_view rest = input_.buffered(); !rest.empty(); rest = input_.buffered()) {
            if (HoldsMoreThanPadding(rest)) {
                earlyEndMarkLine_ = line_;
                break;
            }
            input_.skip(rest.size());
        }
    }
    // Taken after the scan, so that it reflects the input's state once the padding has been read.
    error_ = input_.error();
}

// Reads one value up to (not including) its delimiter, line feed, Ctrl-Z outside quotes or the end
// of the data.
void DelimitedReader::readValue(std::string* field, std::size_t width)
{
    const int delimiter = static_cast<unsigned char>(delimiter_);
    for (int c = input_.peek(); (c == ' ' || c == '\t' || c == '\r') && c != delimiter; c = input_.peek()) {
        input_.skip(1);
    }
    // A quote opens a quoted value only as the first byte after the skipped blanks, and not when
    // it is itself the delimiter.
    if (input_.peek() == '"' && delimiter != '"') {
        input_.skip(1);
        for (;;) {
            const std::string_view chunk = input_.buffered();
            if (chunk.empty()) {
                return; // a quote never closed: the value runs to the end of the data
            }
            const std::size_t stop = FindStop(chunk, quotedStops_);
            // When no stop was found, stop is npos and substr gives the whole chunk; the value
            // then goes on in the next one.
            Keep(field, width, chunk.substr(0, stop), overflowed_);
            if (stop == std::string_view::npos) {
                input_.skip(chunk.size());
                continue;
            }
            input_.skip(stop);
            if (chunk[stop] == '\n') {
                ++line_;
                Keep(field, width, "\n", overflowed_);
                input_.skip(1);
                continue;
            }
            input_.skip(1);
            // Asked of the input rather than of `chunk`, because the second quote of a pair may
            // lie in the next buffer.
            if (input_.peek() != '"') {
                break; // the closing quote
            }
            input_.skip(1);
            Keep(field, width, "\"", overflowed_);
        }
    }
    // An unquoted value, or what follows a closing quote up to the delimiter.
    for (;;) {
        const std::string_view chunk = input_.buffered();
        if (chunk.empty()) {
            return;
        }
        const std::size_t stop = FindStop(chunk, plainStops_);
        Keep(field, width, chunk.substr(0, stop), overflowed_);
        if (stop != std::string_view::npos) {
            // The stop byte itself stays unread: next() fetches it to learn why the value ended.
            input_.skip(stop);
            return;
        }
        input_.skip(chunk.size());
    }
}

// ---- DelimitedWriter ----------------------------------------------------------------------------

DelimitedWriter::DelimitedWriter(char delimiter) : delimiter_(delimiter) {}

FileError DelimitedWriter::create(std::string_view name, Permissions permissions)
{
    return output_.create(name, permissions);
}

FileError DelimitedWriter::append(std::span<const std::string_view> fields)
{
    // The reservation covers the worst case, since AppendRecord does no bounds checks; wrote()
    // then gets the true length.
    char* start = output_.room(MostRecordBytes(fields));
    return output_.wrote(static_cast<std::size_t>(AppendRecord(start, fields, delimiter_) - start));
}

FileError DelimitedWriter::append(std::initializer_list<std::string_view> fields)
{
    return append(std::span<const std::string_view>(fields.begin(), fields.size()));
}

FileError DelimitedWriter::append(const std::vector<std::string>& fields)
{
    // The views point into `fields`, which outlives the call, so no text is copied here.
    std::vector<std::string_view> views(fields.begin(), fields.end());
    return append(std::span<const std::string_view>(views));
}

FileError DelimitedWriter::commit(const OutputFile::ReplaceCheck& mayReplace, HeldLock whenHeld)
{
    return output_.commit(mayReplace, whenHeld);
}

void DelimitedWriter::abandon()
{
    output_.abandon();
}

std::string FormatDelimitedRecord(std::span<const std::string_view> fields, char delimiter)
{
    // Sized for the worst case, filled in place, then cut to the bytes really written.
    std::string out(MostRecordBytes(fields), '\0');
    out.resize(static_cast<std::size_t>(AppendRecord(out.data(), fields, delimiter) - out.data()));
    return out;
}

std::string QuotedWhereNeeded(std::string_view value, char delimiter)
{
    // The closing zero only ends the list for find_first_of and is not searched for.
    const char needsQuotes[] = {delimiter, '"', '\r', '\n', '\0'};
    if (value.find_first_of(needsQuotes) == std::string_view::npos) {
        return std::string(value);
    }
    // Trailing blanks are kept here, unlike in AppendDelimitedValue: a"b followed by a blank
    // becomes "a""b ".
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

} // namespace platform::files
