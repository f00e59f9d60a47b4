/*
 * Replaces text in a caller's buffer by building the whole result apart and copying back what
 * fits.
 */
#include "kmdll/kmdll.h"

#include <cstring>
#include <string>

extern "C" long ReplaceStr(const char* find, const char* replacement, char* buffer, unsigned long capacity)
{
    if (find == nullptr || replacement == nullptr || buffer == nullptr || capacity == 0) {
        return 1;
    }
    const std::size_t textLength = strnlen(buffer, capacity);
    const std::string text(buffer, textLength);
    const std::string what(find);
    if (what.empty() || what.size() > text.size()) {
        return 1;
    }
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (text.compare(pos, what.size(), what) == 0) {
            // The search resumes after the match in the old text, so replacing "-" by "--" ends:
            // "a-b" gives "a--b".
            result += replacement;
            pos += what.size();
        } else {
            result += text[pos++];
        }
    }
    // One byte is kept for the NUL; a capacity of 0, which would wrap here, has returned above.
    const std::size_t kept = std::min<std::size_t>(strlen(result.c_str()), capacity - 1);
    std::memcpy(buffer, result.data(), kept);
    buffer[kept] = '\0';
    return 1;
}
