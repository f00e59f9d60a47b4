/*
 * Prepares series texts for a page by one pass over their characters, filling in a title's time
 * and date marks or turning a note's lines into HTML.
 */
#include "keelmark/publishing/page_text.h"

#include "keelmark/services/html.h"
#include "platform/pictures/pictures.h"

namespace km::publishing {

namespace sv = km::services;
namespace pic = platform::pictures;

std::string ExpandTitle(std::string_view title)
{
    std::string out;
    for (const char ch : title) {
        if (ch == '@') {
            out += pic::FormatTime(pic::ClockNow(), "@T01");
        } else if (ch == '#') {
            out += pic::FormatDate(pic::Today(), "@D4");
        } else {
            out += ch;
        }
    }
    return out;
}

std::string PageText(std::string_view text)
{
    // Escaped first, so that the breaks put in afterwards stay markup.
    std::string escaped;
    // This pass only drops carriage returns; the escaping itself is done line by line below.
    for (const char ch : text) {
        if (ch != '\r') {
            escaped += ch;
        }
    }
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = escaped.find('\n', start);
        // On the last line lf is npos and substr stops at the end of the text. "a\r\nb" gives
        // "a<br />b".
        out += sv::HtmlEscape(std::string_view(escaped).substr(start, lf - start));
        if (lf == std::string::npos) {
            break;
        }
        out += "<br />";
        start = lf + 1;
    }
    return out;
}

} // namespace km::publishing
