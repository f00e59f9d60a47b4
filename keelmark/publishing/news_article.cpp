/*
 * Builds a news article about the open series as a list of HTML lines and writes it to a file of
 * its own in a temporary folder. NewsArticleLines sets up the page frame, then has the report, the
 * optional results table and the web links added in that order, each helper appending to the same
 * list. WriteNewsArticle joins those lines with a file name made from the event and venue. The
 * results and links come from the global series tables, so the series to report on must be the
 * open one.
 */
#include "keelmark/publishing/news_article.h"

#include <string_view>

#include "keelmark/exchange/export_files.h"
#include "keelmark/exchange/web_addresses.h"
#include "keelmark/publishing/product_site.h"
#include "keelmark/publishing/result_columns.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "platform/files/file_system.h"
#include "platform/pictures/pictures.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
namespace pic = platform::pictures;

// With 20 pieces of 500 characters, at most 10,000 characters of the report reach the page.
constexpr std::size_t kReportPiece = 500;
constexpr std::size_t kReportPieces = 20;

// The class names here are used in the tags written further down, so a name has to be changed in
// both places.
const char* const kStyleLines[] = {
    "th.large  {font-family: arial; font-size: 12pt; color: #000000}",
    "td.medium {font-family: arial; font-size: 11pt; color: #000000}",
    "td.small  {font-family: arial; font-size: 8pt;  color: #000000}",
    "A.nlb  {font-family: arial; font-size: 11pt; color: #0000ff; text-decoration: none;}",
    "A.nlbs {font-family: arial; font-size: 8pt;  color: #0000ff; text-decoration: none;}",
    "A:hover {color: #ff0000; text-decoration: none;}",
    "table.main {border-right: 0.2mm solid #000080; border-top: 0.2mm solid #000080;}",
    "th.tbl {border-left: 0.2mm solid #000080; border-bottom: 0.2mm solid #000080; background-color: #F0F0F0; "
    "font-family: arial; font-size: 10pt; color: #000000;}",
    "td.tbl {border-left: 0.2mm solid #000080; border-bottom: 0.2mm solid #000080; background-color: #F0F0F0; "
    "font-family: arial; font-size: 10pt; color: #000000;}",
};

// The report in pieces of 500 characters up to the first blank one, line feeds as line breaks.
void AddReport(std::vector<std::string>& lines, const std::string& report)
{
    // A report of 1,200 characters gives pieces of 500, 500 and 200, as substr shortens the last.
    // An empty report adds nothing.
    for (std::size_t i = 0; i < kReportPieces && i * kReportPiece < report.size(); ++i) {
        const std::string piece = report.substr(i * kReportPiece, kReportPiece);
        if (sv::IsBlank(piece)) {
            break;
        }
        std::string line;
        for (const char c : piece) {
            if (c == '\n') {
                line += "<br>\r\n";
            } else if (c != '\r') {
                // Carriage returns are dropped because the break above writes its own, so reports
                // with either kind of line ending come out alike.
                line += c;
            }
        }
        lines.push_back(line);
    }
}

// Writes a heading row and then a row for each entry of the sorted competitor table. Headings and
// cells both walk `columns` in the same order, which keeps them lined up.
void AddResultsTable(std::vector<std::string>& lines)
{
    std::int32_t finalsSailed = 0;
    // Refreshes which races count as sailed before the columns are chosen. The call requires
    // finalsSailed, but its value is not used here.
    km::scoring::SetSailedRaces("", "", finalsSailed);
    se::SortCompetitors();
    const std::vector<ResultColumn> columns = PublishedResultColumns();
    lines.push_back("<table name=keelmark" + sv::ProgramVersionText() +
                    " class=main cellspacing=0 cellpadding=4 border=0>");
    lines.emplace_back("<tr>");
    for (const ResultColumn& col : columns) {
        lines.push_back("<th class=tbl>" + sv::HtmlEscape(ResultColumnHeading(col)) + "</th>");
    }
    lines.emplace_back("</tr>");
    for (long n = 1; n <= se::SORTQ.records(); ++n) {
        // The handle is copied out, so the row does not depend on the sorted table's record while
        // other records are fetched.
        const std::int32_t handle = se::SORTQ.at(n).HANDLE;
        lines.emplace_back("<tr>");
        for (const ResultColumn& col : columns) {
            // CompetitorFieldText is given no competitor, so it relies on this call having made
            // the right one current.
            se::GetCompetitor(handle);
            // Race 0 marks a column that shows a field of the competitor; other numbers pick the
            // race whose result is shown.
            if (col.race == 0) {
                lines.emplace_back("<td class=tbl>");
                lines.push_back(se::CompetitorFieldText("h", col.field));
                lines.emplace_back("</td>");
                continue;
            }
            // GetResult makes the result current for ResultCellText, so the text may be asked for
            // only when it succeeds. With no result the cell gets a non-breaking space instead of
            // staying empty.
            const std::string cell = se::GetResult(handle, col.race) ? se::ResultCellText("h") : std::string();
            lines.push_back("<td class=tbl>" + (sv::IsBlank(cell) ? std::string("&nbsp;") : cell) + "</td>");
        }
        lines.emplace_back("</tr>");
    }
    lines.emplace_back("</table>");
}

void AddMoreInformation(std::vector<std::string>& lines)
{
    const std::string event = sv::Clip(se::SER.sereventwebsite);
    const std::string venue = sv::Clip(se::SER.servenuewebsite);
    lines.emplace_back("<p>");
    // Without an address the heading and the list are left out, but a marker comment still shows
    // where such information belongs. Returning here is fine for the markup, as no list has been
    // opened yet.
    if (event.empty() && venue.empty()) {
        lines.insert(lines.end(),
                     {"", "<!-- ******************** MORE-INFORMATION HERE ********************* -->", ""});
        return;
    }
    lines.insert(lines.end(), {"<b>More Information:</b>", "<ul>"});
    // Skips an empty address, so a series with just one of the two sites gets a single list item.
    // The address is completed first and escaped last, so the whole attribute value is escaped.
    const auto link = [&lines](const std::string& address, const char* text) {
        if (!address.empty()) {
            lines.push_back("<li><a class=nlb href=\"" + sv::HtmlEscape(km::exchange::AddressWithScheme(address)) +
                            "\" target=\"_blank\">" + text + "</a>");
        }
    };
    link(event, "Event web site");
    link(venue, "Venue web site");
    lines.insert(lines.end(),
                 {"", "<!-- ******************** EXTRA MORE-INFORMATION HERE ********************* -->", "", "</ul>"});
}

} // namespace

// The nested tables are opened and closed by separate entries of the list, so lines cannot be
// moved or removed singly without unbalancing the page.
std::vector<std::string> NewsArticleLines(const NewsArticle& a)
{
    // Already escaped and used in both the title and the heading; escaping it again would show the
    // entities as text.
    const std::string where = sv::HtmlEscape(a.event) + " at " + sv::HtmlEscape(a.venue);
    std::vector<std::string> lines{"<html>", "<head>",
                                   // The page is written in UTF-8 and says so, for the browser and
                                   // the mail program alike.
                                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", "<title>",
                                   "Yachts and Yachting news article via Keelmark - " + where, "</title>", "",
                                   "<style type=\"text/css\">"};
    lines.insert(lines.end(), std::begin(kStyleLines), std::end(kStyleLines));
    lines.insert(lines.end(), {"</style>", "", "</head>", "<body>",
                               "<table border=0 cellpadding=0 cellspacing=0 width=\"100%\"><tr><td>",
                               "<table border=0 cellpadding=4 cellspacing=1 width=\"100%\">", "<tr><th class=large>",
                               "News Article - " + where, "</th></tr>"});
    lines.insert(lines.end(), {"<tr><td bgcolor=\"ffffff\"><table border=0>", "<tr><td rowspan=2>", "",
                               // The news desk sets its own picture here: the article carries none of
                               // its own, so no picture stands broken in the page or the preview.
                               "<!-- vvvvvvvvvvvvvvvvvvvvvvv SET IMAGE HERE vvvvvvvvvvvvvvvvvvvvvvv -->",
                               "<!-- ^^^^^^^^^^^^^^^^^^^^^^^ SET IMAGE HERE ^^^^^^^^^^^^^^^^^^^^^^^ -->", "", "</td>"});
    lines.emplace_back("<td bgcolor=\"ffffff\" align=right class=medium><b>Author:</b></td>");
    lines.push_back("<td bgcolor=\"ffffff\" align=left class=medium><b>&nbsp;" + sv::HtmlEscape(a.author) +
                    "</b></td></tr>");
    lines.emplace_back("<td bgcolor=\"ffffff\" align=right class=medium><b>Date:</b></td>");
    // The time is the clock at the moment the page is built, whereas the date is the text given in
    // the article.
    lines.push_back("<td bgcolor=\"ffffff\" align=left class=medium><b>&nbsp;" +
                    pic::FormatTime(pic::ClockNow(), "@T1") + "&nbsp;" + sv::HtmlEscape(a.date) + "</b></td></tr>");
    lines.insert(lines.end(), {"</table></td></tr>", "</table></td></tr></table><br>", "<table border=0 cellpadding=5>",
                               "<tr><td class=medium><p>"});
    AddReport(lines, a.report);
    // Adding the results also refreshes the sailed races and sorts the competitors of the open
    // series, so this option does more than add text.
    if (a.includeResults) {
        lines.insert(lines.end(), {"<p><b>Overall Results:</b>", "<p>"});
        AddResultsTable(lines);
    }
    AddMoreInformation(lines);
    lines.insert(lines.end(), {"<p>",
                               "News submitted using <a class=nlb href=\"" + std::string(kWebSite) +
                                   "\" target=_blank>Keelmark</a> sailing scoring software",
                               "</td></tr></table><br>", "",
                               "<!-- ******************** RECENT RELATED ARTICLES HERE ******************** -->", "",
                               "</body>", "</html>"});
    return lines;
}

// An event "Cup 1/2" at "Bay" gives "News Article - Cup 1_2 at Bay.htm". The characters replaced
// are those that Windows does not allow in file names.
std::string NewsArticleFileName(const NewsArticle& article)
{
    constexpr std::size_t kNameWidth = 100;
    constexpr std::string_view kNotInNames = "/\\:*?\"<>|";
    std::string name = "News Article - " + sv::Clip(article.event) + " at " + sv::Clip(article.venue);
    for (char& c : name) {
        // The cast matters where char is signed: bytes of non-English letters would be negative
        // there and be replaced as if they were control characters.
        if (static_cast<unsigned char>(c) < 0x20 || kNotInNames.find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    // The limit applies before the extension, so ".htm" is never cut off and the whole name has at
    // most 104 bytes. Clipping follows the cut because that may leave a blank at the end.
    return sv::Clip(name.substr(0, kNameWidth)) + ".htm";
}

// Returns the path of the written file, or an empty text on failure, which callers must test for.
// If the folder cannot be made, the reason is shown here.
std::string WriteNewsArticle(const NewsArticle& article)
{
    // The page goes into a folder of its own, so that it can bear the article's name (the name the
    // news desk sees on the attachment) without meeting a file of another run.
    std::string folder;
    if (const platform::files::FileError error = platform::files::CreateTempFolder("blw", folder); error.failed()) {
        sv::MyMessage(error.text);
        return {};
    }
    const std::string file = folder + "/" + NewsArticleFileName(article);
    // The UTF-8 setting has to agree with the charset named in the page's meta tag, or browsers
    // would misread accented letters.
    return km::exchange::WriteLineFile(file, NewsArticleLines(article), km::exchange::LineBytes::Utf8,
                                       platform::files::NamedBy::Program)
               ? file
               : std::string();
}

} // namespace km::publishing
