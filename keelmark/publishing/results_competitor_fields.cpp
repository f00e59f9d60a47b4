// The competitors' published fields of the results page, made once per competitor and flight.
#include <cstdint>
#include <optional>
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
            page.fieldCells.emplace_back("h", col.code);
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

CompetitorFields& FieldsOf(ResultsPage& page, long sortPosition, std::string_view raceFlight)
{
    LayOutFields(page);
    std::vector<CompetitorFields>& read = page.competitorFields[static_cast<std::size_t>(sortPosition - 1)];
    const bool ownFlight = sv::IsBlank(raceFlight);
    for (CompetitorFields& fields : read) {
        if (ownFlight ? fields.own : fields.flight == raceFlight) {
            return fields;
        }
    }
    CompetitorFields fields;
    const std::int32_t handle = se::SORTQ.at(sortPosition).HANDLE;
    fields.entry = se::CompetitorPosition(handle);
    fields.found = fields.entry != 0;
    // The entry is read where it lies; a competitor not in COMQ reads as a blank entry of its handle,
    // and one read in a race flight not its own as a copy with that flight.
    std::optional<se::ComRecord> copy;
    if (!fields.found) {
        copy.emplace().HANDLE = handle;
    }
    const se::ComRecord& entry = fields.found ? se::COMQ.at(fields.entry) : *copy;
    fields.own = ownFlight || entry.FLIGHT.view() == raceFlight;
    fields.flight = ownFlight ? entry.FLIGHT.view() : raceFlight;
    if (!fields.own) {
        if (!copy) {
            copy.emplace(entry);
        }
        copy->FLIGHT = raceFlight;
    }
    const se::ComRecord& com = copy ? *copy : entry;
    fields.texts.reserve(page.fieldCells.size());
    for (const se::CompetitorFieldCell& cell : page.fieldCells) {
        fields.texts.push_back(cell.text(com));
    }
    fields.rating = com.RATING.str();
    fields.windRatings = com.WINDRATS.str();
    return read.emplace_back(std::move(fields));
}

} // namespace km::publishing::results
