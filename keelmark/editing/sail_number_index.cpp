/*
 * Turns the competitor table into the index that sail-number matching searches, for one race and
 * one field. Each competitor's result in the race is looked up, its label and search text are
 * built, and the entry goes to AddSailNoEntry; the rows are sorted after the last one. The work
 * passes through the shared records COMQ.rec and RESQ.rec, of which COMQ.rec is put back at the
 * end.
 */
#include "keelmark/editing/sail_number_index.h"

#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::editing {

namespace se = km::series;
namespace sv = km::services;

namespace {

// A result in the race other than none or a DNC hides the boat when the user asks so.
bool HasRaceResult(const se::ResRecord& res)
{
    return res.RESTYPE != se::kResNone && !(res.RESTYPE == se::kResCode && sv::SameText(res.CODE.str(), "dnc"));
}

} // namespace

SailNoIndex BuildSailNoIndex(std::int32_t racHandle, std::string_view fieldCode, const SailNoMatching& how)
{
    SailNoIndex index;
    // Set before the first entry is added, because AddSailNoEntry reads ignoreAlpha from it.
    index.how = how;
    const se::ComField* field = se::FindCompField(fieldCode);
    const bool bySailNo = field != nullptr && sv::SameText(field->key, "sailno");
    const se::ComRecord kept = se::COMQ.rec;
    index.entries.reserve(static_cast<std::size_t>(se::COMQ.records()));
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        const se::ComRecord& com = se::COMQ.at(i);
        SailNoEntry e;
        e.handle = com.HANDLE;
        e.alias = com.ALIAS != 0;
        e.excluded = com.EXCLUDE != 0;
        e.rawValue = field != nullptr ? se::CompFieldText(com, *field) : std::string();
        std::string flight;
        // Without a result in the race, hasResult stays false and the flight stays blank.
        if (se::GetResult(com.HANDLE, racHandle)) {
            e.hasResult = HasRaceResult(se::RESQ.rec);
            flight = se::RESQ.rec.RACEFLIGHT.str();
        }
        // The label shows the boat's flight in this race.
        se::COMQ.rec = com;
        // Changed in the record buffer only; no put follows, so the table keeps its own flight.
        se::COMQ.rec.FLIGHT = flight;
        e.label = se::CompetitorLabel();
        e.resolveHaystack =
            ResolveHaystack({com.CLASS.str(), com.CLUB.str(), com.HELMNAME.str(), com.CREWNAME.str(), com.FLEET.str(),
                             flight, com.NAT.str(), com.SAILNO.str(), com.ALTSAILNO.str(), com.BOAT.str()});
        AddSailNoEntry(index, std::move(e), bySailNo ? com.ALTSAILNO.str() : std::string());
    }
    // The loop has overwritten the current competitor for the labels, so the caller's record is
    // restored.
    se::COMQ.rec = kept;
    SortSailNoRows(index);
    return index;
}

} // namespace km::editing
