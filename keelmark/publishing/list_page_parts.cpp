// The parts every printed list is made of: the head with its title and notes, the table's frame and
// the headings of the columns written in by hand. Every text of the series is escaped on its way
// into the page, so that a title, a heading or a note shows as typed and cannot break the page.
#include <string>
#include <string_view>

#include "keelmark/publishing/list_forms.h"
#include "keelmark/publishing/list_pages.h"
#include "keelmark/publishing/page_text.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"

namespace km::publishing {

namespace sv = km::services;

void WriteListPageHead(PublishRun& run, const ListForm& form)
{
    run.PublishTitle = sv::FieldAt(",", ListOptionText(form.titleKey), 1);
    std::string path = ListOptionText(form.pathKey);
    DefaultPublishFile(run, form.prefix, path);
    SetListOptionText(form.pathKey, path);
    run.PublishTitle = ExpandTitle(run.PublishTitle);
    if (!sv::IsBlank(run.PublishTitle)) {
        AddHtmlLine(run, "<h3>");
        AddHtmlLine(run, sv::HtmlEscape(sv::Clip(run.PublishTitle)));
        AddHtmlLine(run, "</h3>");
    }
    const std::string notes = ListOptionText(form.notesKey);
    if (!sv::IsBlank(notes)) {
        AddHtmlLine(run, "<p class=\"notes\">");
        AddHtmlLine(run, PageText(notes));
        AddHtmlLine(run, "</p>");
    }
}

int HandColumnCount(std::string_view headings)
{
    return sv::IsBlank(headings) ? 0 : sv::FieldCount(",", headings);
}

void WriteHandColumnHeadings(PublishRun& run, std::string_view headings)
{
    const int count = HandColumnCount(headings);
    for (int k = 1; k <= count; ++k) {
        // The blanks after a comma only part the headings as typed; those inside one stay together.
        const std::string heading = sv::Trimmed(sv::FieldAt(",", headings, k));
        AddHtmlLine(run, "<th>" + sv::SpacesToNbsp(sv::HtmlEscape(heading)) + "</th>");
    }
}

void WriteListTableOpen(PublishRun& run, std::string_view cssClass)
{
    AddHtmlLine(run,
                "<table class=\"" + std::string(cssClass) + "\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">");
    AddHtmlLine(run, "<caption>&nbsp;</caption>");
    AddHtmlLine(run, "<thead>");
    AddHtmlLine(run, "<tr>");
}

void WriteListTableClose(PublishRun& run)
{
    AddHtmlLine(run, "</tbody>");
    AddHtmlLine(run, "</table><br />");
}

std::string ListRowOpen(long n)
{
    return n % 2 == 1 ? "<tr class=\"odd\">" : "<tr >";
}

} // namespace km::publishing
