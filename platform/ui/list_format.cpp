#include "platform/ui/window_impl.h"

#include <cctype>

namespace platform::ui {
namespace {

// Skips a "(...)" argument list at `i`, if there is one.
void SkipArguments(const std::string& text, std::size_t& i)
{
    if (i < text.size() && text[i] == '(') {
        const auto close = text.find(')', i);
        i = close == std::string::npos ? text.size() : close + 1;
    }
}

// The text up to the next `delimiter`; `i` ends past it.
std::string TakeUntil(const std::string& text, std::size_t& i, char delimiter)
{
    const auto end = text.find(delimiter, i);
    std::string part = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    i = end == std::string::npos ? text.size() : end + 1;
    return part;
}

} // namespace

// A list format is a run of columns, each: width, alignment, "(indent)", flags ("T" tree, "Y" row
// styles, "M" resizable, "|" right border, ...), "~Heading~" with its own alignment, and "@picture@",
// which closes the column. "[" and "]" group columns under a shared heading and are skipped.
std::vector<ListColumn> ParseListFormat(const std::string& format)
{
    std::vector<ListColumn> columns;
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        while (i < n && (format[i] == '[' || format[i] == ']' || std::isspace(static_cast<unsigned char>(format[i])))) {
            const bool groupEnd = format[i] == ']';
            ++i;
            SkipArguments(format, i);
            if (groupEnd && i < n && format[i] == '~') { // the group's own heading
                ++i;
                TakeUntil(format, i, '~');
            }
        }
        if (i >= n) {
            break;
        }
        ListColumn column;
        bool aligned = false;
        bool headed = false;
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
            column.width = column.width * 10 + (format[i] - '0');
            ++i;
        }
        bool closed = false;
        while (i < n && !closed) {
            const char c = format[i++];
            switch (c) {
            case 'L':
            case 'R':
            case 'C':
            case 'D':
                if (!aligned && !headed) {
                    column.align = c;
                    aligned = true;
                }
                SkipArguments(format, i);
                break;
            case '(':
                --i;
                SkipArguments(format, i);
                break;
            case '~':
                column.heading = TakeUntil(format, i, '~');
                headed = true;
                break;
            case '@':
                column.picture = TakeUntil(format, i, '@');
                closed = true;
                break;
            case '#':
                TakeUntil(format, i, '#');
                break;
            case 'T':
                column.tree = true;
                SkipArguments(format, i);
                break;
            case 'Y':
                column.styled = true;
                break;
            default:
                if (std::isdigit(static_cast<unsigned char>(c))) {
                    --i;
                    closed = true; // the next column begins; this one had no picture
                }
                break;
            }
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

} // namespace platform::ui
