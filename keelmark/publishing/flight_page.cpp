// The flight assignments page: for each start of the chosen race (its flights, in start order) the
// event, the venue, the title and a table of the competitors that start takes in that race, then the
// notes and a page break, so that each flight prints on a sheet of its own.
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/flight_page.h"
#include "keelmark/publishing/page_text.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_steps.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "platform/ui/window.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

constexpr std::size_t kFlightNameWidth = 40;

// Every `mark` of the text replaced by `value`.
std::string ReplaceAll(std::string_view text, char mark, std::string_view value)
{
    std::string out;
    for (const char ch : text) {
        if (ch == mark) {
            out += value;
        } else {
            out += ch;
        }
    }
    return out;
}

// The page title of one flight: the time, the date, the flight's name and the race number in place
// of "@", "#", "$" and "^", in that order.
std::string FlightTitle(std::string_view flight, long race)
{
    const std::string title = ExpandTitle(sv::FieldAt(",", se::SER.serpubflighttitle.str(), 1));
    return ReplaceAll(ReplaceAll(title, '$', flight), '^', std::to_string(race));
}

std::vector<std::string> FieldCodes()
{
    std::vector<std::string> codes;
    for (const results::PageColumn& col : results::PublishedColumns()) {
        if (!col.races) {
            codes.push_back(col.code);
        }
    }
    return codes;
}

void WriteFlightTable(PublishRun& run, const std::vector<std::string>& codes, const se::StartRecord& start,
                      std::int32_t raceHandle)
{
    AddHtmlLine(run, "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">");
    AddHtmlLine(run, "<colgroup span=\"" + std::to_string(codes.size()) + "\">");
    for (const std::string& code : codes) {
        AddHtmlLine(run, "<col class=\"" + sv::HtmlEscape(sv::Lower(code)) + "\" />");
    }
    AddHtmlLine(run, "</colgroup>");
    AddHtmlLine(run, "<tr>");
    for (const std::string& code : codes) {
        AddHtmlLine(run, "<th>" + sv::HtmlEscape(sv::Clip(se::ColumnHeading(se::kColField, code, false))) + "</th>");
    }
    AddHtmlLine(run, "</tr>");
    se::ComExprList selection;
    se::ParseComExpr(selection, start.PACKED.str());
    long listed = 0;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        if (!se::GetCompetitor(handle)) {
            continue;
        }
        // The selection sees the flight the competitor sails in this race, which may not be the
        // flight it was entered in.
        se::COMQ.rec.FLIGHT = se::GetResultFlight(handle, raceHandle);
        if (se::EvalComExpr(selection) == 0) {
            continue;
        }
        AddHtmlLine(run, ++listed % 2 == 1 ? "<tr class=\"odd\">" : "<tr class=\"even\">");
        for (const std::string& code : codes) {
            AddHtmlLine(run, "<td>" + se::CompetitorFieldText("h", code) + "</td>");
        }
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
}

void WriteFlight(PublishRun& run, const std::vector<std::string>& codes, const se::StartRecord& start,
                 const se::RacRecord& race)
{
    const std::string flight = sv::Clip(start.NAME.str().substr(0, kFlightNameWidth));
    AddHtmlLine(run, "<h1>");
    AddHtmlLine(run, sv::HtmlEscape(se::SER.serevent.str()));
    AddHtmlLine(run, "</h1>");
    AddHtmlLine(run, "<h2>");
    AddHtmlLine(run, sv::HtmlEscape(se::SER.servenue.str()));
    AddHtmlLine(run, "</h2>");
    run.PublishTitle = FlightTitle(flight, race.RANK);
    AddHtmlLine(run, "<h3 id=\"title\">");
    AddHtmlLine(run, sv::HtmlEscape(run.PublishTitle));
    AddHtmlLine(run, "</h3>");
    WriteFlightTable(run, codes, start, race.HANDLE);
    if (!sv::IsBlank(se::SER.serpubflightnotes.str())) {
        AddHtmlLine(run, "<p class=\"notes\">");
        AddHtmlLine(run, PageText(se::SER.serpubflightnotes.str()));
        AddHtmlLine(run, "</p>");
    }
}

} // namespace

int FlightWiz(PublishRun& run)
{
    se::SortCompetitors();
    if (WinPublishFlightOptions() == platform::ui::kCancelled) {
        return platform::ui::kCancelled;
    }
    std::string path = se::SER.serpubflightpath.str();
    DefaultPublishFile(run, "flight_assignments_", path);
    se::SER.serpubflightpath = path;
    if (!GetRaceOfRank(se::SER.serpubflightrace)) {
        return platform::ui::kCompleted; // a series without races has no flights to print
    }
    const se::RacRecord race = se::RACQ.rec;
    se::StartList starts;
    se::ReadStarts(starts, race.STARTS.str());
    const std::vector<std::string> codes = FieldCodes();
    for (long i = 1; i <= starts.records(); ++i) {
        WriteFlight(run, codes, starts.at(i), race);
        if (i < starts.records()) {
            // A block of its own: printing breaks the page after a block, never after a line break.
            AddHtmlLine(run, "<div style=\"page-break-after:always\"></div>");
        }
    }
    return platform::ui::kCompleted;
}

} // namespace km::publishing
