// The results page: its options window, then the style block, the series title, the summaries,
// the prizes, the race tables, the codes used and the contents list, appended to HTMLQ.
#include "keelmark/publishing/results_page.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/publishing/page_queue.h"
#include "keelmark/publishing/publish_options_window.h"
#include "keelmark/publishing/results_steps.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "platform/pictures/pictures.h"

namespace km::publishing {

namespace results {

namespace se = km::series;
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

void WriteSeriesTitle(ResultsPage& page)
{
    if (!sv::IsBlank(PublishTitle)) {
        Line("<h3 class=\"seriestitle\">");
        Line(sv::HtmlEscape(PublishTitle));
        Line("</h3>");
    }
    page.titleLine = HTMLQ.records();
}

void WriteContents(const ResultsPage& page)
{
    if (se::SER.serpubincludecontents == 0 || page.contents.size() <= 1) {
        return;
    }
    std::vector<PageLineRecord> block;
    const auto add = [&block](std::string_view html) { block.push_back(PageLineRecord{std::string(html)}); };
    add("<div class=\"contents\">");
    add(sv::TemplateString("Contents", "contents"));
    add("<ul>");
    for (const std::string& line : page.contents) {
        add(line);
    }
    add("</ul>");
    add("</div>");
    HTMLQ.rows.insert(HTMLQ.rows.begin() + static_cast<std::ptrdiff_t>(page.titleLine), block.begin(), block.end());
}

} // namespace results

void ResultsPageWiz()
{
    namespace se = km::series;
    namespace sv = km::services;
    using namespace results;

    se::SortCompetitors();
    WinPublishOptions();
    if (sv::WindowResponse == 2) {
        return;
    }
    ResultsPage page;
    PublishTitle = ExpandTitle(sv::FieldAt(",", se::SER.sertitle.str(), 1));
    std::string path = se::SER.sersavehtmlpath.str();
    DefaultPublishFile("", path);
    se::SER.sersavehtmlpath = path;

    sv::UQ groups;
    sv::SplitToList(groups, "|", se::SER.serpubgroupvalues.str());
    for (const sv::UQRecord& row : groups.rows) {
        page.groups.push_back(sv::Clip(row.STR));
    }
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces("", "", finalsSailed);
    BuildRaceLists(page);

    Line("<style>");
    Line("div.applicant-break {page-break-after:always;}");
    Line("</style>");
    WriteSeriesTitle(page);
    WriteSummaries(page);
    WritePrizesTable();
    WriteRaceTables(page);
    WriteCodesTable(page);
    WriteContents(page);
    PublishRun.formResults = true;
    sv::WindowResponse = 1; // a message shown on the way has left its own answer
}

} // namespace km::publishing
