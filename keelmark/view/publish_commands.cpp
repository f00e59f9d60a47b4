#include "keelmark/view/publish_commands.h"

#include <algorithm>

#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/view/refresh.h"

namespace km::view {

int PublishMenuItemChosen(SeriesWindow& sw, const std::string& item)
{
    const auto& items = sw.publishMenuItems;
    const long control = static_cast<long>(std::find(items.begin(), items.end(), item) - items.begin()) + 1;
    const auto& rows = km::publishing::TEMPLATENAMEQ.rows;
    const auto row = std::find_if(rows.begin(), rows.end(), [control](const auto& r) { return r.CONTROL == control; });
    if (row == rows.end()) {
        return 0; // a separator
    }
    km::publishing::PublishFromTemplate("", static_cast<long>(row - rows.begin()) + 1);
    // Publishing may change the series options and carries ratings and alias results forward.
    return RefreshView(sw);
}

} // namespace km::view
