#pragma once

// What becomes of a page line as the publish runner writes it. The program's texts are
// Windows-1252; a page goes out in UTF-8 and says so in place of the encoding its template names,
// so that a browser, a web server that announces UTF-8 and a mail program all read the same
// characters. A page whose title came out blank (a series without an event name) gets one, so that
// the browser's tab and a search result still name it.

#include <string>
#include <string_view>

namespace km::publishing {

// The line as written: the charset of a <meta> tag and the encoding of an XML declaration read
// "utf-8", a blank <title></title> holds
// `fallbackTitle` (HTML), and the whole is converted to UTF-8.
std::string WrittenPageLine(std::string_view line, std::string_view fallbackTitle);
// The same line as written, and a line feed, appended to `out`. Most lines of a page are table cells
// and rows with none of those tags: they are only converted, straight into `out`.
void AppendWrittenPageLine(std::string& out, std::string_view line, std::string_view fallbackTitle);

// The title of a page whose own is blank, escaped for HTML: the run's page title (`publishTitle`),
// else the series file's name without its folder and extension, else "Results".
std::string FallbackPageTitle(std::string_view publishTitle);

} // namespace km::publishing
