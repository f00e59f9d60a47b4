/*
 * Writes the competitor list as HTML lines, keeping an estimate of the lines used on the current
 * printed page. PageWriter works out its columns once, writes the head and the series' heading,
 * then takes the listed rows in order; each row may first close the table for a new page or put a
 * group heading above itself. Counts and headings compare neighbouring rows, so state.listed must
 * already be sorted by its keys. A writer serves one page only, as write moves its lines out.
 */
#include "kmclist/list_page.h"

#include "kmclist/text.h"
#include "platform/files/markup_text.h"

namespace kmclist {
namespace {

using platform::files::EscapeHtml;

// The page being written: its lines and where the paging and grouping stand.
class PageWriter {
public:
    // The writer keeps references, so model, state, options and parity must outlive it. Passing
    // the signatures adds the signature columns that the CSV list leaves out.
    PageWriter(const CompetitorModel& model, const SortState& state, const ListOptions& options, RowParity& parity)
        : model_(model), state_(state), options_(options), parity_(parity),
          columns_(ShownColumns(model, state, &options.signatures))
    {
    }

    std::vector<std::string> write(const std::vector<std::string>& styleLines);

private:
    void add(const std::string& line, int emptyLinesAfter = 0)
    {
        lines_.push_back(line);
        lines_.insert(lines_.end(), static_cast<std::size_t>(emptyLinesAfter), std::string());
    }
    void tableHead();
    void tableEnd();
    void groupHeadRow(const std::string& value, std::size_t count);
    void competitorRow(std::size_t position);
    // Goes from a position in the listed order to a model row, then to the cell of sort key 0, 1
    // or 2. A key without a column gives an empty text.
    const std::string& keyValue(std::size_t position, int key) const
    {
        return model_.value(model_.rows[state_.listed[position]], state_.sortColumns[static_cast<std::size_t>(key)]);
    }

    const CompetitorModel& model_;
    const SortState& state_;
    const ListOptions& options_;
    RowParity& parity_;
    std::vector<ShownColumn> columns_;
    std::vector<std::string> lines_;
    int page_ = 1;
    // An estimate that drives the page breaks: the series' heading counts 6, a table head 2, a
    // group heading 2 and a competitor 1.
    int linesUsed_ = 0;
    // The first key's value in the previous row; empty before the first row, so that no break
    // comes ahead of it.
    std::string pageBreakValue_;
    std::array<std::string, 3> headingValues_;
};

std::vector<std::string> PageWriter::write(const std::vector<std::string>& styleLines)
{
    add("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
        1);
    add("<html>", 1);
    add("<head>", 2);
    add("<meta name=\"generator\"   content=\"KM Competitor List 2.0.0 2010-2013\" />", 1);
    // The page is written in UTF-8 and says so, so that names with accents read as they were typed.
    add("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />", 1);
    add("<title>Competitors</title>", 1);
    add("<style type=\"text/css\">");
    // Style lines go in unescaped, because HTML does not decode entities inside a style element.
    for (const std::string& line : styleLines) {
        add(line);
    }
    // Rules of no weight, so that any rule of the style outweighs them: a style made for the results
    // pages says nothing of this page's plain table, whose cells would otherwise run together.
    add(":where(table) {border-collapse: collapse; margin: auto;}");
    add(":where(td, th) {padding: 4px 6px; border: 1px #999 solid; vertical-align: top;}");
    add(":where(caption) {padding: 5px; font-weight: bold;}");
    add(":where(img.hardleft, img.hardright) {max-height: 6em;}");
    add("div.applicant-break {page-break-after:always;}");
    add("</style>", 1);
    add("</head>", 1);
    add("<body>");
    add("<div id=\"wrap\">", 1);
    // A burgee the page cannot show is left out rather than shown broken.
    if (!model_.eventBurgee.empty()) {
        add("<img class=\"hardright\" src=\"" + EscapeHtml(model_.eventBurgee) + "\" alt=\"event burgee\" />");
    }
    if (!model_.venueBurgee.empty()) {
        add("<img class=\"hardleft\"  src=\"" + EscapeHtml(model_.venueBurgee) + "\" alt=\"venue burgee\" />");
    }
    add("");
    add("<h1>" + EscapeHtml(model_.event) + "</h1>");
    add("<h2>" + EscapeHtml(model_.venue) + "</h2>", 1);
    add("<h3>");
    add("Competitor List as of " + model_.timeText + " on " + model_.dateText);
    add("</h3>");
    // With the table head the first page starts at 8, so 40 items per page leave room for 33
    // competitors when there are no group headings. Later pages start at 3 and hold 38.
    linesUsed_ = 6;
    tableHead();
    for (std::size_t position = 0; position < state_.listed.size(); ++position) {
        competitorRow(position);
    }
    // The last table is closed here and not by tableEnd, which would open another page with an
    // empty table.
    add("</table><br />", 1);
    add("</div>");
    add("</body>");
    add("</html>");
    return std::move(lines_);
}

void PageWriter::tableHead()
{
    add("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">");
    add("<caption>" + EscapeHtml(options_.caption) + " Page  " + std::to_string(page_) + "</caption>");
    add("<tr>");
    for (const ShownColumn& column : columns_) {
        add("<th>" + EscapeHtml(column.heading) + "</th>");
    }
    add("</tr>");
    linesUsed_ += 2;
}

// Ends the table, forces a printed page break through the applicant-break rule and opens the next
// table. The count restarts at 1 before tableHead adds its 2.
void PageWriter::tableEnd()
{
    add("</table>");
    add("<br />");
    add("<div class=\"applicant-break\"></div>");
    ++page_;
    linesUsed_ = 1;
    tableHead();
}

void PageWriter::groupHeadRow(const std::string& value, std::size_t count)
{
    // Breaks early so that a heading is not left at the foot of a page. With 40 items, a heading
    // at 36 moves to a new page; one at 35 stays, takes the count to 37 and leaves room for four
    // competitors.
    if (options_.pageBreaks && linesUsed_ + 5 > options_.itemsPerPage) {
        tableEnd();
    }
    add("<tr>");
    add("<td><h3>");
    add(EscapeHtml(value));
    add("</h3></td>");
    // The value's cell and the count's stand under the first and the last heading: one empty cell
    // under each heading between them.
    for (std::size_t i = 2; i < columns_.size(); ++i) {
        // With five columns this adds three empty cells, which with the value and the count make
        // five.
        add("<td></td>");
    }
    // A count of 0 means that the caller gives none, as for the second and third keys.
    add(count != 0 ? "<td>Count =  " + std::to_string(count) + "</td>" : "<td></td>");
    add("</tr>");
    linesUsed_ += 2;
}

void PageWriter::competitorRow(std::size_t position)
{
    if (state_.sortColumns[0] > 0) {
        const std::string& first = keyValue(position, 0);
        // The break comes before the heading, so a new group's heading opens the new page. Nothing
        // breaks after an empty value.
        if (options_.breakOnFirstKey && !pageBreakValue_.empty() && pageBreakValue_ != first) {
            tableEnd();
        }
        pageBreakValue_ = first;
        if (options_.headings[0] && headingValues_[0] != first) {
            std::size_t count = 0;
            // Counts the run of equal values from this row on, so the heading can show the group's
            // size before its rows are written.
            while (position + count < state_.listed.size() && keyValue(position + count, 0) == first) {
                ++count;
            }
            groupHeadRow(first, count);
            headingValues_[0] = first;
        }
    }
    for (int key = 1; key < 3; ++key) {
        if (state_.sortColumns[static_cast<std::size_t>(key)] <= 0) {
            continue;
        }
        const std::string& value = keyValue(position, key);
        std::string& remembered = headingValues_[static_cast<std::size_t>(key)];
        // The first value met only sets the starting point: for A, A, B a heading appears at B
        // alone. The value is remembered even when headings are off.
        if (options_.headings[static_cast<std::size_t>(key)] && !remembered.empty() && remembered != value) {
            groupHeadRow(value, 0);
        }
        remembered = value;
    }
    // Checked after the headings, since they may have used up lines.
    if (options_.pageBreaks && linesUsed_ > options_.itemsPerPage) {
        tableEnd();
    }
    add("<tr ");
    add(parity_.nextOdd ? "class=\"odd\">" : "class=\"even\">");
    // The parity belongs to the caller and flips per competitor, not per heading, so the striping
    // carries on into the next list.
    parity_.nextOdd = !parity_.nextOdd;
    const CompetitorRow& row = model_.rows[state_.listed[position]];
    for (const ShownColumn& column : columns_) {
        bool bold = false;
        // A boat not scored yet has no points to show: its cell stays empty rather than reading 0.0.
        const bool unscored = column.kind == CellKind::Number && Trimmed(model_.value(row, column.keyColumn)).empty();
        // CellText also sets bold, so it must run before the test below.
        const std::string text = unscored ? std::string() : EscapeHtml(CellText(model_, state_, column, row, bold));
        if (column.kind == CellKind::Signature) {
            add("<td></td>");
            continue;
        }
        add("<td>");
        if (bold) {
            add("<b>");
        }
        add(text);
        if (bold) {
            add("</b>");
        }
        add("</td>");
    }
    add("</tr>");
    ++linesUsed_;
}

} // namespace

// Each call uses a fresh writer, so page numbers restart at 1 while the parity carries over.
std::vector<std::string> CompetitorListPage(const CompetitorModel& model, const SortState& state,
                                            const ListOptions& options, const std::vector<std::string>& styleLines,
                                            RowParity& parity)
{
    return PageWriter(model, state, options, parity).write(styleLines);
}

// The hardleft and hardright rules place the burgee images that write adds. The table and cell
// rules outweigh the writer's own :where rules, so cells get 4px padding here.
std::vector<std::string> DefaultStyleLines()
{
    return {
        "body {font: 80% arial, helvetica, sans-serif; text-align: center;}",
        ".hardleft  {text-align: left; float: left;  margin: 15px 0  0 25px;}",
        ".hardright {text-align: right; float: right; margin: 15px 25px 0 0;}",
        "table {text-align: left; margin: auto; font-size: 1em; border-collapse: collapse; border: 1px #999 solid;}",
        "td, th {padding: 4px; border: 1px #999 solid; vertical-align: top;}",
        ".caption {padding: 5px; text-align: center; border: 0; font-weight: bold;}",
        "h1 {font-size: 1.6em;}",
        "h2 {font-size: 1.4em;}",
        "h3 {font-size: 1.2em;}",
        "th {background-color: #ddd;}",
        "p {text-align: center;}",
        ".contents {text-align: left; margin-left: 20%;}",
        ".race, .rank {text-align: center;}",
        ".nat {text-align: center;}",
        ".natflag {border: 1px #999 solid;}",
        ".nattext {font-size: 0.8em;}",
    };
}

} // namespace kmclist
