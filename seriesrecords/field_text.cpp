/*
 * Turns the raw bytes of a field into the text it reads as, and tests record keys. The three
 * readers differ in what a line break becomes: a blank, CR LF, or CR LF with "|" counted as a
 * break too. The two that take a buffer clear it first and return a view into it, so the field
 * must not lie in that buffer, and the view lasts only until the buffer changes.
 */
#include "seriesrecords/field_text.h"

#include <algorithm>

namespace seriesrecords {

std::string_view detail::ReadWithControlCharacters(std::string_view field, std::string& buffer)
{
    buffer.clear();
    bool lineBreak = false; // a line break stood since the last character kept
    for (const char c : field) {
        if (c == '\r' || c == '\n') {
            lineBreak = true;
            continue;
        }
        if (static_cast<unsigned char>(c) < ' ') {
            continue;
        }
        // The blank waits for a character to keep, so breaks at the end add nothing: "A", CR, LF,
        // tab, "B" gives "A B".
        if (lineBreak && !buffer.empty() && buffer.back() != ' ' && c != ' ') {
            buffer += ' ';
        }
        lineBreak = false;
        buffer += c;
    }
    return buffer;
}

bool KeepsLineBreaks(std::string_view key)
{
    static constexpr std::string_view kFormNotes[] = {"serentrynotes",  "serpoponoffnotes", "seronoffnotes",
                                                      "serdecretnotes", "serdecaltnotes",   "sernoticenotes"};
    const std::size_t first = key.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    key = key.substr(first, key.find_last_not_of(' ') + 1 - first);
    for (const std::string_view notes : kFormNotes) {
        // Only the key's letters are lowered, so the table's names must be in small letters.
        if (key.size() == notes.size() && std::equal(key.begin(), key.end(), notes.begin(), [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
            })) {
            return true;
        }
    }
    return false;
}

std::string_view AsReadWithLineBreaks(std::string_view field, std::string& buffer)
{
    buffer.clear();
    bool carriageReturn = false; // a CR stood since the last character kept: its LF may follow
    for (const char c : field) {
        if (c == '\n' || (c == '\r' && carriageReturn)) {
            buffer += "\r\n";
            // A second CR completes the first one's break and is itself left pending: CR CR LF
            // gives two breaks, not three.
            carriageReturn = c == '\r';
            continue;
        }
        if (c == '\r') {
            carriageReturn = true;
            continue;
        }
        if (static_cast<unsigned char>(c) < ' ') {
            continue;
        }
        if (carriageReturn) {
            buffer += "\r\n";
            carriageReturn = false;
        }
        buffer += c;
    }
    if (carriageReturn) {
        buffer += "\r\n";
    }
    return buffer;
}

std::string MultiLineTextAsRead(std::string_view text)
{
    if (!HoldsControlCharacter(text) && text.find('|') == std::string_view::npos) {
        return std::string(text);
    }
    std::string read;
    read.reserve(text.size() + 16);
    for (const char c : text) {
        // A CR passes neither test, so CR LF gives one break and a CR alone gives none.
        if (c == '\n' || c == '|') {
            read += "\r\n";
        } else if (static_cast<unsigned char>(c) >= ' ') {
            read += c;
        }
    }
    return read;
}

bool HoldsKeyCharactersOnly(std::string_view key)
{
    for (const char c : key) {
        // Unsigned, so that bytes from 0x80 up compare as above 'z' and are refused; an empty key
        // passes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte > 'z' || byte == '"') {
            return false;
        }
    }
    return true;
}

} // namespace seriesrecords
