#include "keelmark/view/competitor_commands.h"

#include <cstdint>
#include <string>

#include "keelmark/editing/edit_competitor.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/trace.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/refresh.h"

namespace km::view {
namespace {

namespace sv = km::services;

// Remember/EditComp tells Edit competitor which tab to show, or which field to put the focus on.
void RememberEditCompTab(const std::string& tabOrField)
{
    sv::PutSetting("Remember", "EditComp", tabOrField);
}

// The competitor of the grid row after the selected one (the first after the last), now selected.
std::int32_t SelectNextRow(SeriesWindow& sw)
{
    if (sw.VQ.empty()) {
        return 0;
    }
    const int row = SelectedGridRow(sw);
    const std::size_t next = row < 1 ? 0 : static_cast<std::size_t>(row) % sw.VQ.size();
    sw.selectedCompetitor = sw.VQ[next].COMHANDLE;
    SelectCompetitorRow(sw);
    return sw.selectedCompetitor;
}

// A new competitor opened in Edit competitor before it has any result; cancelling the window
// removes it again (0). Otherwise it gets its blank results.
std::int32_t AddAndEditCompetitor(std::int32_t like, bool copy)
{
    const std::int32_t handle = km::series::AddCompetitorRecord(like, copy);
    const int response = km::editing::EditCompetitor(handle);
    km::series::GetCompetitor(handle);
    if (response == platform::ui::kCancelled) {
        km::series::DeleteCompetitor(handle);
        return 0;
    }
    km::series::AddBlankResults(handle);
    return handle;
}

int NewCompetitor(SeriesWindow& sw, bool like)
{
    RememberEditCompTab("1");
    const std::int32_t selected = GetSelectedCompetitor(sw);
    const std::int32_t added =
        sv::Options.ShowNewInUI != 0 ? AddAndEditCompetitor(selected, like) : km::series::AddCompetitor(selected, like);
    const int result = RefreshView(sw);
    if (added != 0) {
        sw.selectedCompetitor = added;
        SelectCompetitorRow(sw);
    }
    return result;
}

} // namespace

int EditCompetitorCommand(SeriesWindow& sw)
{
    std::int32_t competitor = GetSelectedCompetitor(sw);
    if (competitor == 0) {
        sv::MyMessage(sv::Translate("Select a cell in the appropriate competitor row"));
        return 0;
    }
    int result = 0;
    while (competitor != 0 && result == 0) {
        km::editing::EditCompetitor(competitor);
        result = RefreshView(sw);
        competitor = sv::GEDITNEXT ? SelectNextRow(sw) : 0;
    }
    return result;
}

int NewCompetitorBlank(SeriesWindow& sw)
{
    return NewCompetitor(sw, false);
}

int NewCompetitorLikeSelected(SeriesWindow& sw)
{
    return NewCompetitor(sw, true);
}

int EditCompetitorAtField(SeriesWindow& sw)
{
    if (GetSelectedCompetitor(sw) == 0) {
        return 0;
    }
    sv::DebugLine("comField = " + sw.selectedField);
    RememberEditCompTab(sw.selectedField);
    return EditCompetitorCommand(sw);
}

} // namespace km::view
