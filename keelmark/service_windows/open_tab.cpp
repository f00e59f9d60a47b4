/*
 * Keeps the tab number of a window as text in the settings and brings it back within the tabs the
 * sheet has.
 */
#include "keelmark/service_windows/open_tab.h"

#include <algorithm>

#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"

namespace km::services {

int RememberedTab(const std::string& key, int tabs)
{
    const std::string text = GetSetting("Remember", key, "1");
    // The test on tabs also guards the clamp, whose lower bound may not exceed its upper one. With
    // three tabs, "2.7" gives 2, "9" gives 3 and "0" gives 1.
    if (!IsNumberText(text) || tabs < 1) {
        return 1;
    }
    // Clamped while still a real number, so that a huge setting never overflows the conversion.
    return static_cast<int>(std::clamp(TextToReal(text), 1.0, static_cast<double>(tabs)));
}

int RestoreOpenTab(platform::ui::Window& window, const std::string& sheet, const std::string& key)
{
    // The sheet must have its tabs by now, as their number is the upper limit.
    const int tab = RememberedTab(key, window.rowCount(sheet));
    window.setValue(sheet, tab);
    return tab;
}

void RememberOpenTab(const platform::ui::Window& window, const std::string& sheet, const std::string& key)
{
    RememberTab(key, window.value(sheet));
}

void RememberTab(const std::string& key, int tab)
{
    PutSetting("Remember", key, std::to_string(tab));
}

} // namespace km::services
