// The scoring codes used on the results page: gathered from the published cells, then listed with
// their descriptions and points.
#include <cmath>
#include <string>
#include <vector>

#include "keelmark/publishing/results_steps.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"

namespace km::publishing::results {

namespace se = km::series;
namespace sv = km::services;

namespace {

// Put in a used code's `first` when its points differ too much to list. Other amounts there are
// thousandths of a point.
constexpr long kVaries = -1;

// The entry of a code (in capitals) among the codes used; nullptr when it was not used.
template <class Codes> auto FindUsed(Codes& codes, std::string_view code) -> decltype(&codes.front())
{
    // The pointer returned points into the vector itself, so it must not be kept across a
    // push_back.
    for (auto& used : codes) {
        if (used.code == code) {
            return &used;
        }
    }
    return nullptr;
}

std::string PointsText(long thousandths)
{
    return sv::NumberText(static_cast<double>(thousandths) / 1000.0);
}

std::string CodePoints(const UsedCode& used)
{
    if (used.first == kVaries) {
        return "Varies";
    }
    std::string text = PointsText(used.first);
    // A `second` of 0 means that no second value was recorded, so only one amount is shown.
    if (used.second != 0) {
        text += ", " + PointsText(used.second);
    }
    return text;
}

} // namespace

// Called once for a code and its points; the entry under that code gathers up to two values,
// `first` and `second`, or turns to kVaries for good. Blank codes are ignored.
void CollectCode(ResultsPage& page, std::string_view code, std::string_view points)
{
    const std::string key = sv::Upper(sv::Clip(code));
    if (key.empty()) {
        return;
    }
    // Rounding to whole thousandths lets the values be compared exactly, which fractions held as
    // doubles would not allow.
    const long value = std::lround(sv::TextToReal(points) * 1000.0);
    UsedCode* used = FindUsed(page.codes, key);
    if (used == nullptr) {
        page.codes.push_back({key, value, 0});
        return;
    }
    if (used->first == kVaries || value == used->first || value == used->second) {
        return;
    }
    // Points doubled or halved (a race of double or half weight) still make one value per weight; a
    // third value, or any other difference, makes them vary.
    const bool doubleOrHalf = value == 2 * used->first || 2 * value == used->first;
    // After 10 points, 20 is stored as the second value and the code lists both. A later 5 is half
    // of the first, but the second place is taken, so the code varies.
    if (doubleOrHalf && used->second == 0) {
        used->second = value;
    } else {
        used->first = kVaries;
    }
}

void WriteCodesTable(ResultsPage& page)
{
    if (se::SER.serpubincludecodes == 0 || page.codes.empty()) {
        return;
    }
    bool pointsColumn = false;
    for (const UsedCode& used : page.codes) {
        // The points column is dropped only when every used code varies; one code with definite
        // points keeps it for all, and the others then read "Varies".
        pointsColumn = pointsColumn || used.first != kVaries;
    }
    Line(page, "<h3 class=\"codestitle\">" + sv::TemplateString("Scoring codes used", "codes.title") + "</h3>");
    Line(page, TableOpen("codestable"));
    std::vector<std::string> classes{"code", "description"};
    std::vector<std::string> headings{sv::HtmlHeaderCell("Code", "codes.col.code"),
                                      sv::HtmlHeaderCell("Description", "codes.col.description")};
    if (pointsColumn) {
        classes.emplace_back("points");
        headings.push_back(sv::HtmlHeaderCell("Points", "codes.col.points"));
    }
    ColumnGroupLines(page, classes);
    Line(page, "<thead>");
    RowLines(page, "<tr class=\"titlerow\">", headings);
    Line(page, "</thead>");
    Line(page, "<tbody>");
    const std::int32_t system = se::CurrentScoringSystemHandle();
    long n = 0;
    // Rows follow the order of the scoring code table, not the order in which codes were
    // collected. Codes of other scoring systems are passed over, and a collected code that the
    // current system does not define gets no row.
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        const se::ScrCodeRecord& code = se::SCRCODEQ.at(i);
        const UsedCode* used = code.HANDLE == system ? FindUsed(page.codes, sv::Upper(sv::Clip(code.CODE))) : nullptr;
        if (used == nullptr) {
            continue;
        }
        std::vector<std::string> cells{sv::HtmlCell(sv::Clip(code.CODE), "codes.col.code"),
                                       sv::HtmlCell(sv::Clip(code.DESC), "codes.col.description")};
        // The same flag decides the column classes, the headings and these cells, so the three
        // must change together or the columns no longer line up.
        if (pointsColumn) {
            cells.push_back(sv::HtmlCell(CodePoints(*used), "codes.col.points"));
        }
        // The count rises only for rows written, so skipped codes leave no gap in the numbers
        // RowOpen gets.
        RowLines(page, RowOpen(++n, "coderow"), cells);
    }
    Line(page, "</tbody>");
    Line(page, "</table>");
    PageBreak(page);
}

} // namespace km::publishing::results
