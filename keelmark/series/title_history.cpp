#include "keelmark/series/title_history.h"

#include <algorithm>

#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"
#include "seriesrecords/field_text.h"

namespace km::series {

namespace sv = km::services;

std::vector<std::string> TitleFields(std::string_view history)
{
    sv::UQ fields;
    sv::SplitToList(fields, ",", history);
    std::vector<std::string> titles;
    for (const sv::UQRecord& f : fields.rows) {
        titles.push_back(sv::Clip(f.STR));
    }
    return titles;
}

std::string TitleHistoryWith(std::string_view title, const std::vector<std::string>& titles)
{
    // The title as the saved series file gives it back: a page published before a save has the title
    // of one published after it.
    const std::string entered = seriesrecords::TextAsRead(title);
    std::vector<std::string> history = titles;
    if (!sv::IsBlank(entered)) {
        const auto equal = std::find_if(history.begin(), history.end(), [&entered](const std::string& earlier) {
            return sv::SameText(earlier, entered);
        });
        if (equal != history.end()) {
            history.erase(equal);
        }
        history.insert(history.begin(), sv::Clip(entered));
    }
    std::string joined;
    for (const std::string& entry : history) {
        joined += (joined.empty() ? "" : ",") + sv::Clip(entry);
    }
    return joined;
}

} // namespace km::series
