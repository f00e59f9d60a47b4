// The small pieces every part of the results page is written with.
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_steps.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "keelmark/services/trace.h"

namespace km::publishing::results {

namespace sv = km::services;

void Line(ResultsPage& page, std::string_view html)
{
    AddHtmlLine(page.run, html);
}

std::string RowOpen(long n, std::string_view kind)
{
    return std::string("<tr class=\"") + (n % 2 == 1 ? "odd " : "even ") + std::string(kind) + "\">";
}

void RowLines(ResultsPage& page, std::string_view open, const std::vector<std::string>& cells)
{
    Line(page, open);
    for (const std::string& cell : cells) {
        Line(page, cell);
    }
    Line(page, "</tr>");
}

void ColumnGroupLines(ResultsPage& page, const std::vector<std::string>& classes)
{
    Line(page, "<colgroup span=\"" + std::to_string(classes.size()) + "\">");
    for (const std::string& cssClass : classes) {
        Line(page, "<col class=\"" + cssClass + "\" />");
    }
    Line(page, "</colgroup>");
}

void PageBreak(ResultsPage& page)
{
    sv::Trace("SerPubPBreak = " + std::to_string(km::series::SER.serpubpbreak));
    if (km::series::SER.serpubpbreak != 0) {
        Line(page, "<div class=\"applicant-break\"></div>");
    }
}

std::string TableOpen(std::string_view cssClass)
{
    return "<table class=\"" + std::string(cssClass) + "\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">";
}

const km::series::ResRecord* FindResult(std::int32_t comHandle, std::int32_t raceHandle)
{
    namespace se = km::series;
    se::ResRecord probe{};
    probe.COMHANDLE = comHandle;
    probe.RACHANDLE = raceHandle;
    const long pos = se::RESQ.find(se::ResByHandles, probe);
    return pos == 0 ? nullptr : &se::RESQ.at(pos);
}

bool InPageGroup(const ResultsPage& page, std::int32_t comHandle)
{
    namespace se = km::series;
    if (page.group.field.empty()) {
        return true;
    }
    return se::GetCompetitor(comHandle) && se::CompFieldDiffers(page.group.field, page.group.value) == 0;
}

} // namespace km::publishing::results
