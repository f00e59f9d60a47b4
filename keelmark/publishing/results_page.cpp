// The results page: its options window, then the style block, the series title, the summaries,
// the prizes, the race tables, the codes used and the contents list, appended to the run's page.
#include "keelmark/publishing/results_page.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/publishing/page_text.h"
#include "keelmark/publishing/publish_options_window.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_steps.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "platform/ui/window.h"

namespace km::publishing {

namespace results {

namespace se = km::series;
namespace sv = km::services;

// Produces one results page from start to end: ResultsPageWiz sorts the competitors, asks for the
// options, prepares the title, file path, groups and race lists, and then calls the writers in
// page order. They share one ResultsPage and append to the run's HTMLQ. WriteSeriesTitle notes the
// line count even when the title is blank, because WriteContents later inserts its block at that
// place. WriteContents runs last, once the entries in page.contents are complete.
void WriteSeriesTitle(ResultsPage& page)
{
    const std::string& title = page.run.PublishTitle;
    if (!sv::IsBlank(title)) {
        Line(page, "<h3 class=\"seriestitle\">");
        Line(page, sv::HtmlEscape(title));
        Line(page, "</h3>");
    }
    page.titleLine = page.run.HTMLQ.records();
}

void WriteContents(ResultsPage& page)
{
    // A list of one entry offers no choice, so the block needs at least two.
    if (se::SER.serpubincludecontents == 0 || page.contents.size() <= 1) {
        return;
    }
    PageLines block;
    block.add("<div class=\"contents\">");
    block.add(sv::TemplateString("Contents", "contents"));
    block.add("<ul>");
    for (const std::string& line : page.contents) {
        block.add(line);
    }
    block.add("</ul>");
    block.add("</div>");
    page.run.HTMLQ.insert(page.titleLine, block);
}

} // namespace results

int ResultsPageWiz(PublishRun& run)
{
    namespace se = km::series;
    namespace sv = km::services;
    using namespace results;

    se::SortCompetitors();
    // Cancelling returns before this function has set or written anything in the run; only the
    // sorting has been done.
    if (WinPublishOptions() == platform::ui::kCancelled) {
        return platform::ui::kCancelled;
    }
    ResultsPage page(run);
    run.PublishTitle = ExpandTitle(sv::FieldAt(",", se::SER.sertitle.str(), 1));
    std::string path = se::SER.sersavehtmlpath.str();
    DefaultPublishFile(run, "", path);
    // The path passes through a local string, so whatever DefaultPublishFile leaves in it becomes
    // the stored option.
    se::SER.sersavehtmlpath = path;

    sv::UQ groups;
    // "Gold|Silver" gives two groups, and ForEachGroup writes them in this order.
    sv::SplitToList(groups, "|", se::SER.serpubgroupvalues.str());
    for (const sv::UQRecord& row : groups.rows) {
        page.groups.push_back(sv::Clip(row.STR));
    }
    std::int32_t finalsSailed = 0;
    // This comes before BuildRaceLists, which can choose races by their SAILED mark.
    km::scoring::SetSailedRaces("", "", finalsSailed);
    BuildRaceLists(page);

    Line(page, "<style>");
    Line(page, "div.applicant-break {page-break-after:always;}");
    Line(page, "</style>");
    WriteSeriesTitle(page);
    WriteSummaries(page);
    WritePrizesTable(page);
    WriteRaceTables(page);
    WriteCodesTable(page);
    WriteContents(page);
    run.formResults = true;
    return platform::ui::kCompleted;
}

} // namespace km::publishing
