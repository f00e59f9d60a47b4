#include "keelmark/publishing/written_page.h"

#include "keelmark/publishing/page_commands.h"
#include "keelmark/series/open_series.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "platform/files/codepage.h"

namespace km::publishing {
namespace {

namespace sv = km::services;

constexpr std::string_view kPageCharset = "utf-8";

bool EndsValue(char c)
{
    return c == '"' || c == '\'' || c == ';' || c == '>' || c == '/' || c == ' ' || c == '\t';
}

// Every charset named inside a <meta> tag of the line becomes kPageCharset: both the HTML5 form
// (charset="...") and the older http-equiv form (content="text/html; charset=..."). `lower` is the
// line in small letters, kept in step with it.
void DeclarePageCharset(std::string& line, std::string& lower)
{
    for (std::size_t at = lower.find("<meta"); at != std::string::npos; at = lower.find("<meta", at + 5)) {
        const std::size_t tagEnd = lower.find('>', at);
        const std::size_t name = std::string_view(lower).substr(0, tagEnd).find("charset", at);
        if (name == std::string::npos) {
            continue;
        }
        std::size_t value = name + std::string_view("charset").size();
        while (value < line.size() && (line[value] == ' ' || line[value] == '=')) {
            ++value;
        }
        if (value < line.size() && (line[value] == '"' || line[value] == '\'')) {
            ++value;
        }
        std::size_t end = value;
        while (end < line.size() && !EndsValue(line[end])) {
            ++end;
        }
        line.replace(value, end - value, kPageCharset);
        lower.replace(value, end - value, kPageCharset);
    }
}

// An XML declaration's encoding becomes kPageCharset too: a document published through a template
// (the XRR results) is written in UTF-8 like any page.
void DeclareXmlEncoding(std::string& line, std::string& lower)
{
    const std::size_t open = lower.find("<?xml");
    const std::size_t close = lower.find("?>", open);
    if (open == std::string::npos || close == std::string::npos) {
        return;
    }
    const std::size_t name = std::string_view(lower).substr(0, close).find("encoding", open);
    if (name == std::string::npos) {
        return;
    }
    const std::size_t quote = lower.find_first_of("\"'", name);
    if (quote == std::string::npos || quote > close) {
        return;
    }
    const std::size_t end = lower.find(lower[quote], quote + 1);
    if (end == std::string::npos || end > close) {
        return;
    }
    line.replace(quote + 1, end - quote - 1, kPageCharset);
    lower.replace(quote + 1, end - quote - 1, kPageCharset);
}

// A <title> element of the line with nothing but blanks in it gets `title`.
void FillBlankTitle(std::string& line, std::string_view lower, std::string_view title)
{
    const std::size_t open = lower.find("<title");
    if (open == std::string::npos) {
        return;
    }
    const std::size_t contentStart = lower.find('>', open);
    const std::size_t close = lower.find("</title", open);
    if (contentStart == std::string::npos || close == std::string::npos || close < contentStart) {
        return;
    }
    const std::string_view content = std::string_view(line).substr(contentStart + 1, close - contentStart - 1);
    if (content.find_first_not_of(" \t") == std::string_view::npos) {
        line.replace(contentStart + 1, close - contentStart - 1, title);
    }
}

// Whether the line holds a tag that WrittenPageLine may change: "<meta", "<?xml" or "<title", in any
// case.
bool HoldsChangedTag(std::string_view line)
{
    for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
        const std::string_view name = line.substr(at + 1);
        if (SameAsciiWord(name.substr(0, 4), "meta") || SameAsciiWord(name.substr(0, 4), "?xml") ||
            SameAsciiWord(name.substr(0, 5), "title")) {
            return true;
        }
    }
    return false;
}

} // namespace

void AppendWrittenPageLine(std::string& out, std::string_view line, std::string_view fallbackTitle)
{
    if (HoldsChangedTag(line)) {
        out += WrittenPageLine(line, fallbackTitle);
    } else {
        // Runs of ASCII as they stand; each other byte as its UTF-8 form.
        const char* const end = line.data() + line.size();
        const char* start = line.data();
        for (const char* c = start; c != end; ++c) {
            if ((static_cast<unsigned char>(*c) & 0x80) != 0) {
                out.append(start, c);
                out += platform::files::Cp1252ToUtf8(std::string_view(c, 1));
                start = c + 1;
            }
        }
        out.append(start, end);
    }
    out += '\n';
}

std::string WrittenPageLine(std::string_view line, std::string_view fallbackTitle)
{
    std::string written(line);
    std::string lower = sv::Lower(written);
    DeclarePageCharset(written, lower);
    DeclareXmlEncoding(written, lower);
    FillBlankTitle(written, lower, fallbackTitle);
    return platform::files::Cp1252ToUtf8(written);
}

std::string FallbackPageTitle(std::string_view publishTitle)
{
    std::string title = sv::Trimmed(publishTitle);
    if (title.empty()) {
        const std::string file = sv::Trimmed(sv::FileNameOf("", km::series::CurrentSeriesFile));
        title = sv::Trimmed(file.substr(0, file.rfind('.')));
    }
    return title.empty() ? std::string("Results") : sv::HtmlEscape(title);
}

} // namespace km::publishing
