// The competitors' published fields of the results page, made once per competitor and flight.
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/results_steps.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::publishing::results {

namespace se = km::series;
namespace sv = km::services;

namespace {

void LayOutFields(ResultsPage& page)
{
    if (page.fieldsReady) {
        return;
    }
    page.fieldsReady = true;
    for (const PageColumn& col : PublishedColumns()) {
        if (!col.races) {
            page.fieldCodes.push_back(col.code);
        }
    }
    page.competitorFields.assign(static_cast<std::size_t>(se::SORTQ.records()), {});
}

} // namespace

std::size_t FieldIndex(ResultsPage& page, std::string_view code)
{
    LayOutFields(page);
    std::size_t i = 0;
    while (i < page.fieldCodes.size() && page.fieldCodes[i] != code) {
        ++i;
    }
    return i;
}

CompetitorFields& FieldsOf(ResultsPage& page, long sortPosition, std::string_view raceFlight, bool& made)
{
    LayOutFields(page);
    std::vector<CompetitorFields>& read = page.competitorFields[static_cast<std::size_t>(sortPosition - 1)];
    const bool ownFlight = sv::IsBlank(raceFlight);
    for (CompetitorFields& fields : read) {
        if (ownFlight ? fields.own : fields.flight == raceFlight) {
            made = false;
            return fields;
        }
    }
    made = true;
    CompetitorFields fields;
    fields.found = se::GetCompetitor(se::SORTQ.at(sortPosition).HANDLE);
    // A race flight that is the competitor's own leaves the competitor as it is.
    fields.own = ownFlight || se::COMQ.rec.FLIGHT.view() == raceFlight;
    fields.flight = ownFlight ? se::COMQ.rec.FLIGHT.view() : raceFlight;
    if (!ownFlight) {
        se::COMQ.rec.FLIGHT = raceFlight;
    }
    for (const std::string& code : page.fieldCodes) {
        fields.texts.push_back(se::CompetitorFieldText("h", code));
    }
    fields.rating = se::COMQ.rec.RATING.str();
    fields.windRatings = se::COMQ.rec.WINDRATS.str();
    return read.emplace_back(std::move(fields));
}

} // namespace km::publishing::results
