// The competitor list and the populated sign on/off list: one table of the chosen competitors in the
// series window's order, a column per published competitor field (the scored Rank, Total and Nett
// never, as the list is printed before racing) and empty columns to write in.
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/list_forms.h"
#include "keelmark/publishing/list_options_window.h"
#include "keelmark/publishing/list_pages.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_steps.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "platform/ui/window.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

// The published competitor-field columns a list shows, in the order of the series window.
std::vector<std::string> ListedFieldCodes()
{
    std::vector<std::string> codes;
    for (const results::PageColumn& col : results::PublishedColumns()) {
        if (!col.races && !sv::SameText(col.code, "Rank") && !sv::SameText(col.code, "Total") &&
            !sv::SameText(col.code, "Nett")) {
            codes.push_back(col.code);
        }
    }
    return codes;
}

void WriteCompetitorTable(PublishRun& run, std::string_view handColumns)
{
    const std::vector<std::string> codes = ListedFieldCodes();
    WriteListTableOpen(run, "entry");
    for (const std::string& code : codes) {
        AddHtmlLine(run, "<th>" + sv::HtmlEscape(sv::Clip(se::ColumnHeading(se::kColField, code, false))) + "</th>");
    }
    WriteHandColumnHeadings(run, handColumns);
    AddHtmlLine(run, "</tr>");
    AddHtmlLine(run, "</thead>");
    AddHtmlLine(run, "<tbody>");

    const int handCount = HandColumnCount(handColumns);
    se::ComExprList selection;
    se::ParseComExpr(selection, ListOptionText(kListSelectionKey));
    long listed = 0;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        if (!se::GetCompetitor(se::SORTQ.at(i).HANDLE) || se::EvalComExpr(selection) == 0) {
            continue;
        }
        AddHtmlLine(run, ListRowOpen(++listed));
        for (const std::string& code : codes) {
            AddHtmlLine(run, "<td>");
            AddHtmlLine(run, se::CompetitorFieldText("h", code));
            AddHtmlLine(run, "</td>");
        }
        for (int k = 0; k < handCount; ++k) {
            AddHtmlLine(run, "<td>&nbsp;</td>");
        }
        AddHtmlLine(run, "</tr>");
    }
    WriteListTableClose(run);
}

} // namespace

int CompetitorListWiz(PublishRun& run, std::string_view formName)
{
    const ListForm* form = FindListForm(formName);
    if (form == nullptr || !form->competitors) {
        return platform::ui::kCancelled;
    }
    se::SortCompetitors();
    if (WinPublishListOptions(*form) == platform::ui::kCancelled) {
        return platform::ui::kCancelled;
    }
    WriteListPageHead(run, *form);
    se::SortCompetitors(); // the options window may have changed what the order rests on
    WriteCompetitorTable(run, ListOptionText(form->columnsKey));
    return platform::ui::kCompleted;
}

} // namespace km::publishing
