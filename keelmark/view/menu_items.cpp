/*
 * Replaces the characters that structure a pop-up menu, so "{A|B}" becomes "(A/B)".
 */
#include "keelmark/view/menu_items.h"

namespace km::view {

std::string AsOneMenuItem(std::string text)
{
    for (char& c : text) {
        if (c == '|') {
            c = '/';
        } else if (c == '{') {
            c = '(';
        } else if (c == '}') {
            c = ')';
        }
    }
    return text;
}

} // namespace km::view
