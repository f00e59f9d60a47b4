#include "keelmark/series/title_history.h"

#include <algorithm>

#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"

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
    std::vector<std::string> history = titles;
    if (!sv::IsBlank(title)) {
        const auto equal = std::find_if(history.begin(), history.end(),
                                        [title](const std::string& earlier) { return sv::SameText(earlier, title); });
        if (equal != history.end()) {
            history.erase(equal);
        }
        history.insert(history.begin(), sv::Clip(title));
    }
    std::string joined;
    for (const std::string& entry : history) {
        joined += (joined.empty() ? "" : ",") + sv::Clip(entry);
    }
    return joined;
}

} // namespace km::series
