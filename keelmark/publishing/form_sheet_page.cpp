// The form sheets: a title, notes and an empty ruled table to be filled in by hand at the event
// (the sign on/off sheet, the declarations of retirements and of alternative penalties), or a title
// and text alone (the note paper, whose form has no rows).
#include <string>
#include <string_view>

#include "keelmark/publishing/list_forms.h"
#include "keelmark/publishing/list_options_window.h"
#include "keelmark/publishing/list_pages.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/services/text.h"
#include "platform/ui/window.h"

namespace km::publishing {
namespace {

namespace sv = km::services;

// The ruled table: the form's name as its class, a heading per column and `rows` empty rows (none
// when rows is below 1).
void WriteRuledTable(PublishRun& run, const ListForm& form, std::string_view columns, long rows)
{
    WriteListTableOpen(run, form.form);
    WriteHandColumnHeadings(run, columns);
    AddHtmlLine(run, "</tr>");
    AddHtmlLine(run, "</thead>");
    AddHtmlLine(run, "<tbody>");
    const int count = HandColumnCount(columns);
    for (long r = 1; r <= rows; ++r) {
        AddHtmlLine(run, ListRowOpen(r));
        for (int k = 0; k < count; ++k) {
            AddHtmlLine(run, "<td>&nbsp;</td>");
        }
        AddHtmlLine(run, "</tr>");
    }
    WriteListTableClose(run);
}

} // namespace

int FormSheetWiz(PublishRun& run, std::string_view formName)
{
    const ListForm* form = FindListForm(formName);
    if (form == nullptr || form->competitors) {
        return platform::ui::kCancelled;
    }
    if (WinPublishListOptions(*form) == platform::ui::kCancelled) {
        return platform::ui::kCancelled;
    }
    const std::string columns = ListOptionText(form->columnsKey);
    const long rows = form->rowsKey.empty() ? 0 : static_cast<long>(sv::TextToReal(ListOptionText(form->rowsKey)));
    WriteListPageHead(run, *form);
    if (rows != 0) {
        WriteRuledTable(run, *form, columns, rows);
    }
    return platform::ui::kCompleted;
}

} // namespace km::publishing
