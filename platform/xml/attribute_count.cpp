#include "platform/xml/attribute_count.h"

#include <algorithm>

namespace platform::xml {
namespace {

// Where the markup that opens at `at` with `open` ends: just after `close`, or the end of the
// document when it never closes.
std::size_t After(std::string_view document, std::size_t at, std::string_view open, std::string_view close)
{
    const std::size_t end = document.find(close, at + open.size());
    return end == std::string_view::npos ? document.size() : end + close.size();
}

} // namespace

std::size_t MostAttributesOfAnElement(std::string_view document)
{
    std::size_t most = 0;
    std::size_t at = 0;
    while ((at = document.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = document.substr(at);
        if (rest.starts_with("<!--")) {
            at = After(document, at, "<!--", "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = After(document, at, "<![CDATA[", "]]>");
        } else if (rest.starts_with("<?")) {
            at = After(document, at, "<?", "?>");
        } else if (rest.starts_with("<!") || rest.starts_with("</")) {
            at = After(document, at, "<", ">");
        } else {
            // A start tag: it ends at the first ">" outside a quoted value.
            std::size_t count = 0;
            char quote = '\0';
            for (++at; at < document.size(); ++at) {
                const char c = document[at];
                if (quote != '\0') {
                    quote = c == quote ? '\0' : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    ++count;
                } else if (c == '>') {
                    break;
                }
            }
            most = std::max(most, count);
        }
    }
    return most;
}

} // namespace platform::xml
