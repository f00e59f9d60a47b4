/*
 * Lets fleet scoring systems take chosen groups of settings from their top-level system. One
 * constant table ties each follow flag to the fields it governs, and both the copying and the
 * summary of overrides run from it. InheritFleetSettings walks SCRQ, loads each fleet record, has
 * ApplyFollowFlags overwrite the followed sections and stores it again. The remaining functions
 * only read the systems, for ratings and wind strengths. Much of this works on the current SCRQ
 * record, so the right system must be selected first.
 */
#include "keelmark/series/fleet_systems.h"

#include <algorithm>
#include <set>

#include "keelmark/series/default_system.h"
#include "keelmark/services/text.h"

namespace km::series {

namespace sv = km::services;
using platform::tables::FieldType;

namespace {

constexpr int F(std::string_view label)
{
    return ScrFieldIndex(label);
}
// Ends a section's field list early. The Medal list fills its array and has no mark, so loops must
// also stop at the end of the array.
constexpr int kEnd = -1;

// Each row holds the flag, the short name, the place in the summary and the fields. A field added
// to a row is from then on overwritten in every fleet that follows that section.
constexpr std::array<FleetSection, 15> kSections{{
    {&ScrRecord::FOLLOWRATINGSYSTEM,
     "RatSys",
     5,
     {F("RATINGSYSTEM"), F("UPDATERATINGS"), F("EXCELLINK"), F("EXCELLASTRACE"), F("CUSTOMTEMPLATE"), kEnd}},
    {&ScrRecord::FOLLOWRATINGMODE, "WindRat", 12, {F("RATINGMODE"), kEnd}},
    {&ScrRecord::FOLLOWPOINTSSYSTEM,
     "PtsSys",
     6,
     {F("POINTSSYSTEM"), F("LOWPOINTFORMULA"), F("HIGHPOINTFORMULA"), F("CUSTOMPOINTS"), F("CUSTOMHIGHPOINTS"), kEnd}},
    {&ScrRecord::FOLLOWCOEFFICIENTS,
     "RatAB",
     7,
     {F("RATSYSA"), F("RATSYSB"), F("WINDINDEXEDA"), F("WINDINDEXEDB"), kEnd}},
    {&ScrRecord::FOLLOWCUSTOMEXPRS, "CusExp", 8, {F("EXPR"), F("EXPR2"), F("EXPR3"), kEnd}},
    {&ScrRecord::FOLLOWSERIESTIES,
     "SerTie",
     11,
     {F("TIE0"), F("TIE1"), F("TIE2"), F("INCLUDEDISCARDS"), F("TIE2BACK"), kEnd}},
    {&ScrRecord::FOLLOWOVERALLPOINTS, "PtsAcc", 9, {F("POINTSACCUMULATION"), kEnd}},
    {&ScrRecord::FOLLOWDISCARDS, "DProf", 1, {F("DISCARDLIST"), kEnd}},
    {&ScrRecord::FOLLOWQUALIFICATION, "QProf", 2, {F("QUALPROFILE"), kEnd}},
    {&ScrRecord::FOLLOWRACETIES, "RaceTie", 10, {F("RACETIES"), kEnd}},
    {&ScrRecord::FOLLOWFLIGHTS, "Split", 4, {F("TIE2STARTS"), F("FLIGHTS"), kEnd}},
    {&ScrRecord::FOLLOWCHAMP,
     "AppLE",
     14,
     {F("FINALS"), F("FINALSDISCARDP"), F("FINALSDISCARDMIN"), F("FINALSSTICKYQ"), F("FINALSFIRST"), F("TIEFINALS"),
      kEnd}},
    {&ScrRecord::FOLLOWMEDAL,
     "Medal",
     15,
     {F("MEDAL"), F("MEDALMAX"), F("MEDALRACE"), F("MEDALYESNOTDISCARDABLE"), F("MEDALYESMULTIPLY"), F("MEDALYESTIE"),
      F("MEDALNONOTDISCARDABLE"), F("MEDALNOMULTIPLY"), F("MEDALNOTIE")}},
    {&ScrRecord::FOLLOWPOINTSPLACES, "PtsPla", 13, {F("POINTSPLACES"), F("SUPPRESSZERO"), F("LOWWEIGHT"), kEnd}},
    {&ScrRecord::FOLLOWCODES, "Codes", 3, {kEnd}},
}};

// Every section's fields (up to its end mark) must be real fields other than HANDLE, and the summary places must be 1
// to 15 once each.
constexpr bool SectionsAreSound()
{
    for (int place = 1; place <= 15; ++place) {
        int seen = 0;
        for (const auto& s : kSections) {
            seen += s.summaryOrder == place ? 1 : 0;
        }
        if (seen != 1) {
            return false;
        }
    }
    for (const auto& s : kSections) {
        for (int f : s.fields) {
            if (f == kEnd) {
                break;
            }
            // Index 0 is HANDLE; copying it would give the fleet its parent's identity.
            if (f < 1 || f >= static_cast<int>(kScrFieldCount)) {
                return false;
            }
        }
    }
    return true;
}
// FleetOverridesText relies on this: with every place used once, its array of pointers has no null
// entry.
static_assert(SectionsAreSound(), "a fleet section names an unknown field or a summary place twice");

// Both sides come from the same field description, so the target's type also holds for the source.
void CopyField(ScrRecord& target, const ScrRecord& source, int index)
{
    const auto& desc = ScrFields()[static_cast<std::size_t>(index)].desc;
    const auto to = desc.of(target);
    const auto from = desc.of(source);
    switch (to.type) {
    case FieldType::Long:
        to.asLong() = from.asLong();
        break;
    case FieldType::Real:
        to.asReal() = from.asReal();
        break;
    case FieldType::String:
        to.setText(from.asText().str());
        break;
    }
}

bool IsNone(std::string_view ratingSystem)
{
    return sv::SameText(ratingSystem, "None");
}

} // namespace

const std::array<FleetSection, 15>& FleetSections()
{
    return kSections;
}

// Changes only the current record, which must be the fleet's; the caller stores it. The parent
// must be a separate copy, not SCRQ.rec itself.
void ApplyFollowFlags(const ScrRecord& parent)
{
    ScrRecord& fleet = SCRQ.rec;
    for (const FleetSection& s : kSections) {
        if (fleet.*(s.flag) != 1) {
            continue;
        }
        // Codes are records of their own, not fields of the system, so they are copied by handle.
        if (s.flag == &ScrRecord::FOLLOWCODES) {
            CopySystemCodes(parent.HANDLE, fleet.HANDLE);
            continue;
        }
        for (int f : s.fields) {
            if (f == kEnd) {
                break;
            }
            CopyField(fleet, parent, f);
        }
    }
}

// Sets flags only; the values change when ApplyFollowFlags next runs on the record.
void FollowAll()
{
    for (const FleetSection& s : kSections) {
        SCRQ.rec.*(s.flag) = 1;
    }
}

void InheritFleetSettings()
{
    if (SCRQ.records() == 0) {
        NewScoringSystem(0);
    }
    const long n = SCRQ.records();
    for (long i = 1; i <= n && i <= SCRQ.records(); ++i) {
        if (SCRQ.at(i).PARENT != 0) {
            continue;
        }
        // A copy is needed, because loading and storing fleets below reuses the current record and
        // writes to the table.
        const ScrRecord parent = SCRQ.at(i);
        for (long j = 1; j <= SCRQ.records(); ++j) {
            if (SCRQ.at(j).PARENT != parent.HANDLE) {
                continue;
            }
            SCRQ.get(j);
            ApplyFollowFlags(parent);
            SCRQ.put();
        }
    }
    // The loop leaves whichever fleet it loaded last as the current record, so a top-level system
    // is selected again.
    SelectTopScoringSystem();
}

// Describes the current fleet system. With only discards and medal overridden, 13 flags are
// followed and the text is "2 overrides: DProf Medal".
std::string FleetOverridesText()
{
    const ScrRecord& r = SCRQ.rec;
    if (r.PARENT == 0) {
        return {};
    }
    std::array<const FleetSection*, 15> bySummary{};
    int followed = 0;
    for (const FleetSection& s : kSections) {
        bySummary[static_cast<std::size_t>(s.summaryOrder - 1)] = &s;
        followed += r.*(s.flag);
    }
    // The flags are summed as numbers, so this count holds only while each is 0 or 1.
    const int overridden = 15 - followed;
    if (overridden == 0) {
        return "No overrides";
    }
    std::string text = std::to_string(overridden) + (overridden == 1 ? " override:" : " overrides:");
    for (const FleetSection* s : bySummary) {
        if (r.*(s->flag) == 0) {
            text += ' ';
            text += s->abbreviation;
        }
    }
    // With all 15 overridden the text would be 113 characters; the cut then ends it at "PtsPl".
    if (text.size() > 100) {
        text.resize(100);
    }
    return text;
}

// A top-level system answers for its fleets as well, a fleet system for itself alone.
int AnyUpdateRatings()
{
    const ScrRecord& r = SCRQ.rec;
    if (sv::IsYes(r.UPDATERATINGS)) {
        return 1;
    }
    if (r.PARENT != 0) {
        return 0;
    }
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& fleet = SCRQ.at(i);
        if (fleet.PARENT == r.HANDLE && sv::IsYes(fleet.UPDATERATINGS)) {
            return 1;
        }
    }
    return 0;
}

// Returns a yes or no, not a count: 1 when the current system and its fleets name at least two
// different rating systems.
int RatingSystemsInUse()
{
    const ScrRecord& r = SCRQ.rec;
    std::set<std::string> names;
    if (!IsNone(r.RATINGSYSTEM)) {
        names.insert(r.RATINGSYSTEM.str());
    }
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& fleet = SCRQ.at(i);
        // Top-level systems have parent 0, so without the handle test a current record with no
        // handle would take them for its fleets.
        if (fleet.PARENT == r.HANDLE && r.HANDLE != 0 && !IsNone(fleet.RATINGSYSTEM)) {
            names.insert(fleet.RATINGSYSTEM.str());
        }
    }
    return names.size() > 1 ? 1 : 0;
}

// Covers every system in the table, not just the current family. The set drops duplicates and puts
// the lower-cased names in order.
void ListRatingSystemsInUse(services::UQ& list)
{
    list.clear();
    std::set<std::string> names;
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const auto& name = SCRQ.at(i).RATINGSYSTEM;
        if (!IsNone(name) && !sv::IsBlank(name)) {
            names.insert(sv::Lower(name));
        }
    }
    for (const std::string& name : names) {
        list.rec = services::UQRecord{};
        list.rec.STR = name;
        list.add();
    }
}

// INT and INT2 record where an entry was first met: in "0-1,2-3,4,5-9" the entry "4" gets the
// system's handle and position 3. A later system with the same entry adds no row.
void ListWindStrengths(services::UQ& list)
{
    list.clear();
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& r = SCRQ.at(i);
        const int count = sv::FieldCount(",", r.WINDSTRENGTHS);
        for (int j = 1; j <= count; ++j) {
            // An empty entry between two commas is an entry too (a blank choice), listed once.
            const std::string entry = sv::Trimmed(sv::FieldAt(",", r.WINDSTRENGTHS, j));
            const bool known = std::any_of(list.rows.begin(), list.rows.end(),
                                           [&](const services::UQRecord& row) { return row.STR == entry; });
            if (!known) {
                list.rec = services::UQRecord{};
                list.rec.STR = entry;
                list.rec.INT = r.HANDLE;
                list.rec.INT2 = j;
                list.add();
            }
        }
    }
    // Rows were added in table order, which need not be handle order.
    std::stable_sort(list.rows.begin(), list.rows.end(), [](const services::UQRecord& a, const services::UQRecord& b) {
        return a.INT != b.INT ? a.INT < b.INT : a.INT2 < b.INT2;
    });
}

} // namespace km::series
