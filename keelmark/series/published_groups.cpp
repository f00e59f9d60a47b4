// The title history and the groups to publish, kept in the series options and the remembered
// group order.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/published_groups.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series/title_history.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "seriesrecords/field_text.h"

namespace km::series {

namespace se = km::series;
namespace sv = km::services;

namespace {

const std::string kRememberSection = "Remember";

std::string PositionKey(std::string_view value)
{
    return "Group" + std::string(value);
}

} // namespace

std::string PublishGroupField()
{
    // Works on SCRQ's current record, so the caller must have the wanted scoring system loaded
    // there.
    const std::string field = sv::Clip(se::SCRQ.rec.FIELD);
    return sv::IsBlank(field) ? sv::Clip(se::SCRQ.rec.FIELD2) : field;
}

std::vector<PublishGroupRow> LoadPublishGroups()
{
    std::vector<PublishGroupRow> rows;
    const std::string field = PublishGroupField();
    if (field.empty()) {
        return rows;
    }
    sv::UQ values;
    se::CollectCompFieldValues(values, field);
    sv::UQ published;
    sv::SplitToList(published, "|", se::SER.serpubgroupvalues.str());
    bool anyChosen = false;
    for (const sv::UQRecord& v : values.rows) {
        // The value is cut to 100 bytes before it is compared or used in a settings key. Its
        // position starts as its place in the collected order.
        PublishGroupRow row{sv::Clip(v.STR).substr(0, 100), false, static_cast<int>(rows.size()) + 1};
        row.chosen = std::any_of(published.rows.begin(), published.rows.end(),
                                 [&row](const sv::UQRecord& p) { return sv::SameText(p.STR, row.value); });
        anyChosen = anyChosen || row.chosen;
        // A value with no remembered position falls back on its collected one.
        const std::string remembered =
            sv::GetSetting(kRememberSection, PositionKey(row.value), std::to_string(row.position));
        row.position = static_cast<int>(sv::TextToReal(remembered));
        rows.push_back(row);
    }
    for (PublishGroupRow& row : rows) {
        // Needs the finished loop, since one match anywhere decides for all rows. With values B
        // and C, a stored "A|B" chooses B alone, while a stored "X" or an empty option chooses
        // both.
        row.chosen = row.chosen || !anyChosen;
    }
    // Remembered and fallback positions can coincide; such rows keep their collected order, and
    // positions 2, 2, 5 are then closed to 1, 2, 3.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PublishGroupRow& a, const PublishGroupRow& b) { return a.position < b.position; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].position = static_cast<int>(i) + 1;
    }
    return rows;
}

std::vector<std::string> TitleHistory()
{
    return TitleFields(se::SER.sertitle.str());
}

void StoreTitle(std::string_view title)
{
    // Read before sertitle is assigned, because both branches build the new text from the old
    // titles.
    const std::vector<std::string> titles = TitleHistory();
    // A title of line breaks or control characters alone reads back blank, and is stored as blank.
    if (!sv::IsBlank(seriesrecords::TextAsRead(title))) {
        se::SER.sertitle = TitleHistoryWith(title, titles);
        return;
    }
    // A blank title goes first too, so that the results page is published without one.
    const std::string earlier = TitleHistoryWith("", titles);
    // The leading comma leaves the first field empty, ahead of the earlier titles; with no earlier
    // titles the option is just empty.
    se::SER.sertitle = earlier.empty() ? std::string() : "," + earlier;
}

bool StorePublishGroups(const std::vector<PublishGroupRow>& rows)
{
    std::string chosen;
    for (const PublishGroupRow& row : rows) {
        if (row.chosen) {
            // LoadPublishGroups splits at the same bar: chosen rows A and C are stored as "A|C".
            chosen += (chosen.empty() ? "" : "|") + row.value;
        }
    }
    // Refuses before anything is written, so the option, the change mark and the settings stay as
    // they were. With FIELD blank an empty choice is stored, and the next load shows it as all
    // chosen.
    if (!sv::IsBlank(se::SCRQ.rec.FIELD) && chosen.empty()) {
        sv::MyMessage(sv::Translate("Please select some") + " " + sv::Clip(se::SCRQ.rec.FIELD) + " " +
                      sv::Translate("values to publish."));
        return false;
    }
    se::SER.serpubgroupvalues = chosen;
    se::SeriesChanged = true;
    // Unchosen rows are remembered too. The key holds only the value, so the same text under
    // another group field shares its position.
    for (const PublishGroupRow& row : rows) {
        sv::PutSetting(kRememberSection, PositionKey(row.value), std::to_string(row.position));
    }
    return true;
}

} // namespace km::series
