/*
 * Carries data that older files left in the legacy tables (the Legacy settings, LSERCODEQ, LRACQ,
 * LRESQ, LSERFLEETQ and LSERRULESQ) over into the current series, race, result, scoring system and
 * code tables. The passes share these global tables and mostly work the same way: load an entry
 * into the table's rec, change rec, put it back. Their order matters, because later passes build
 * on what earlier ones stored: scoring systems must exist before codes and fleet systems can be
 * attached to them, and result types must be settled before starts derive their finish type from
 * them. The legacy tables are the input throughout, so they are released last.
 */
#include "keelmark/series_file/load_fixups.h"

#include <map>
#include <string>
#include <vector>

#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/reader_series_keys.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::series_file {

using namespace km::series;

namespace {

namespace sv = km::services;
using km::series::SCRCODEQ;
using km::series::SCRQ;
using km::series::ScrRecord;

// A key that FindSeriesOption does not know gives an empty text, so the link being replaced ends
// up blank instead of keeping its outdated value.
std::string OptionDefaultValue(std::string_view key)
{
    const OptionDef* option = FindSeriesOption(key);
    return option != nullptr ? std::string(option->arg) : std::string();
}

void FixLinksAndOptions()
{
    // 1, 2: the link patterns that older versions filled in.
    if (SER.serisaflink == kOldSailorBioLink) {
        SER.serisaflink = OptionDefaultValue("serisaflink");
        // Publishing is switched on together with the new link, so a series whose link is not the
        // old pattern keeps its own setting.
        SER.serisafpub = 1;
    }
    if (SER.serflagslink == kOldFlagsLink) {
        SER.serflagslink = OptionDefaultValue("serflagslink");
    }
    // 3: a version written without a point ("57") is 1.57.
    if (sv::FieldCount(".", SeriesVersion) == 1) {
        // A text such as "1.57" has two fields and is left alone. The added prefix lengthens the
        // text by two characters, hence the cut to 20.
        SeriesVersion = sv::Clip(("1." + SeriesVersion).substr(0, 20));
    }
    // 4, 5.
    if (SER.serpubincludeseries == 2) {
        SER.serpubincludeseries = 1;
    }
    if (sv::SameText(SER.serpubincludedrace, "0")) {
        SER.serpubincludedrace = "";
    }
}

// 6: the scoring settings of an old file become a scoring system.
void AddLegacyScoringSystem()
{
    // Without the flag the file brought no old scoring settings, and adding a system here would
    // give the series one it never had.
    if (!Legacy.scoringFlag) {
        return;
    }
    ScrRecord s = Legacy.scoring;
    // This has to be settled now: ScoringSystemDefaults later turns a blank FLIGHTS into "No", and
    // the hint given by RACETIES would then be lost.
    if (sv::IsBlank(s.FLIGHTS) && s.RACETIES == std::string_view("none")) {
        s.FLIGHTS = "Yes";
    }
    s.NAME = "Appendix A";
    // FIELD may be set but VALUE stays blank and PARENT is 0, so the new system counts as
    // top-level: AdoptOrphanFleetSystems skips it as an orphan and can use it as a parent, and
    // FirstTopSystem can find it.
    s.FIELD = Legacy.fleetScored != 0 ? "Fleet" : "";
    s.VALUE = "";
    s.HOTKEY = 0;
    s.PARENT = 0;
    s.HANDLE = NextId();
    SCRQ.rec = s;
    SCRQ.add(km::series::ScrHandleKey());
}

// 7: a fleet system without a parent takes the top-level system of its name, or goes.
void AdoptOrphanFleetSystems()
{
    // Handles are collected and the systems deleted after the loop, because a deletion inside it
    // would shift the positions that i and k run over.
    std::vector<std::int32_t> orphans;
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& s = SCRQ.at(i);
        if (sv::IsBlank(s.FIELD) || sv::IsBlank(s.VALUE) || s.PARENT != 0) {
            continue;
        }
        std::int32_t parent = 0;
        for (long k = 1; k <= SCRQ.records(); ++k) {
            const ScrRecord& p = SCRQ.at(k);
            // A system cannot become its own parent here, since s has a VALUE and a candidate must
            // not. For example, "Appendix A" with FIELD "Fleet" and VALUE "Gold" takes the handle
            // of the first "Appendix A" whose VALUE is blank.
            if (sv::SameText(p.NAME, s.NAME) && sv::IsBlank(p.VALUE)) {
                parent = p.HANDLE;
                break;
            }
        }
        if (parent == 0) {
            orphans.push_back(s.HANDLE);
        } else {
            SCRQ.get(i);
            SCRQ.rec.PARENT = parent;
            SCRQ.put();
        }
    }
    for (const std::int32_t handle : orphans) {
        km::series::DeleteScoringSystem(handle);
    }
}

// 8.
void UpdateScoringSystems()
{
    for (long i = 1; i <= SCRQ.records(); ++i) {
        SCRQ.get(i);
        // s refers to the table's shared record, so the changes below reach the table through the
        // put at the end of the loop body.
        ScrRecord& s = SCRQ.rec;
        if (sv::SameText(s.NAME, "my scoring system")) {
            s.NAME = "Appendix A";
        }
        if (sv::SameText(s.RATINGSYSTEM, "scr")) {
            s.RATINGSYSTEM = "SCHRS";
        }
        // The old codes go to one top-level system alone (ConvertCodes), so a system with a parent
        // has to follow its parent's codes to make use of them.
        if (s.PARENT != 0 && LSERCODEQ.records() > 0) {
            s.FOLLOWCODES = 1;
        }
        if (!sv::IsBlank(Legacy.windStrengths)) {
            s.WINDSTRENGTHS = Legacy.windStrengths;
        }
        if (Legacy.finals != 0) {
            s.FINALS = YesNoText("No", std::to_string(Legacy.finals));
        }
        // Tested after Legacy.finals on purpose: when both are set, this value replaces the one
        // just stored.
        if (Legacy.finalsNameRaces != 0) {
            s.FINALS = YesNoText("No", std::to_string(Legacy.finalsNameRaces));
        }
        if (Legacy.finalsFirst != 0) {
            s.FINALSFIRST = std::to_string(Legacy.finalsFirst);
        }
        SCRQ.put();
    }
}

// Returns a position counted from 1, not a handle, and 0 when no system lacks a parent. The
// position holds only until the table changes, so callers turn it into a handle at once.
long FirstTopSystem()
{
    for (long i = 1; i <= SCRQ.records(); ++i) {
        if (SCRQ.at(i).PARENT == 0) {
            return i;
        }
    }
    return 0;
}

// 9, 10: the old codes go to the first top-level system; every KEYCODE follows its CODE.
void ConvertCodes()
{
    const long top = FirstTopSystem();
    if (top != 0) {
        const std::int32_t handle = SCRQ.at(top).HANDLE;
        for (long i = 1; i <= LSERCODEQ.records(); ++i) {
            const LSerCodeRecord& old = LSERCODEQ.at(i);
            // Clearing first keeps values of the previously handled code out of the fields that
            // are not copied below.
            SCRCODEQ.clearRecord();
            auto& c = SCRCODEQ.rec;
            c.CODE = old.CODE;
            c.METHOD = old.METHOD;
            c.VALUE = old.VALUE;
            c.DISCARDABLE = old.DISCARDABLE;
            c.CAMETOSTARTAREA = old.CAMETOSTARTAREA;
            c.STARTED = old.STARTED;
            c.FINISHED = old.FINISHED;
            c.PENALTY = old.PENALTY;
            c.HANDLE = handle;
            km::series::AddCodeInKeyOrder(SCRCODEQ);
        }
    }
    // Runs over all codes, including those the file already held in the current form, and also
    // when there was no top-level system to take the old ones.
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        SCRCODEQ.get(i);
        SCRCODEQ.rec.KEYCODE = km::series::CodeKey(SCRCODEQ.rec.CODE);
        SCRCODEQ.put();
    }
    // Sorted once after the loop; sorting inside it would move records under the running index, so
    // some would be skipped and others handled twice.
    SCRCODEQ.sort(km::series::ScrCodeKey());
}

// 11: old elapsed and corrected times and the result timed by start and finish.
void ConvertTimings()
{
    for (long i = 1; i <= LRESQ.records(); ++i) {
        const LResRecord old = LRESQ.at(i);
        // GetResult loads the matching result into RESQ.rec. Old times without a current result
        // are dropped, as no result is created for them.
        if (!GetResult(old.COMHANDLE, old.RACHANDLE)) {
            continue;
        }
        auto& r = RESQ.rec;
        // A time already in the current form wins, and three zeros mean that no old time was
        // stored. An old 1, 2 and 5 become 3600 + 120 + 5 = 3725 seconds. The 64-bit arithmetic
        // keeps large hour values from overflowing in the multiplication.
        if (sv::IsBlank(r.ELAPSED) && (old.REH != 0 || old.REM != 0 || old.RES != 0)) {
            r.ELAPSED = sv::FormatElapsed(std::int64_t{old.REH} * 3600 + std::int64_t{old.REM} * 60 + old.RES, ":");
        }
        if (sv::IsBlank(r.CORRECTED) && (old.RCH != 0 || old.RCM != 0 || old.RCS != 0)) {
            r.CORRECTED = sv::FormatElapsed(std::int64_t{old.RCH} * 3600 + std::int64_t{old.RCM} * 60 + old.RCS, ":");
        }
        // Must happen before ConvertStarts, which reads RESTYPE to choose between "Elapsed time"
        // and "Finish time" for a start.
        if (old.USF == 2 && r.RESTYPE == kResElapsed) {
            r.RESTYPE = kResFinish;
        }
        RESQ.put();
    }
}

// 12 to 14: fleets and old race settings become starts; each start learns its type of finish and
// its common start time from its competitors' results.
void ConvertStarts()
{
    // Old fleets alone do not lead to starts: without old race records the races keep the starts
    // they were loaded with.
    if (LRACQ.records() == 0) {
        return;
    }
    // Starts text by race handle. Steps 12 to 14 read and rewrite the text here, and the races
    // themselves are updated once at the end.
    std::map<std::int32_t, std::string> working;
    for (long i = 1; i <= LRACQ.records(); ++i) {
        const LRacRecord& old = LRACQ.at(i);
        std::string text = old.STARTS.str();
        // Text from the old key takes precedence over the race's own; if neither exists the entry
        // is blank and the race begins with no starts.
        if (sv::IsBlank(text) && GetRace(old.HANDLE)) {
            text = RACQ.rec.STARTS.str();
        }
        working[old.HANDLE] = text;
    }
    km::series::StartList starts;

    // 12.
    for (long f = 1; f <= LSERFLEETQ.records(); ++f) {
        const LSerFleetRecord fleet = LSERFLEETQ.at(f);
        for (long i = 1; i <= LRACQ.records(); ++i) {
            const std::int32_t handle = LRACQ.at(i).HANDLE;
            // The rank selects this race's entry from the fleet's comma-separated distances; a
            // handle without a race gives 0.
            const std::int32_t rank = GetRace(handle) ? RACQ.rec.RANK : 0;
            km::series::ReadStarts(starts, working[handle]);
            bool present = false;
            for (long s = 1; s <= starts.records(); ++s) {
                const auto& packed = starts.at(s).PACKED;
                // Both texts must occur in the same start, as in "Fleet^Gold", for the fleet to
                // count as present. This keeps a start that the file already holds from being
                // added a second time.
                if (sv::ContainsText(packed, "Fleet") != 0 && sv::ContainsText(packed, fleet.FLEET) != 0) {
                    present = true;
                    break;
                }
            }
            if (present) {
                continue;
            }
            const long n = km::series::NewStart(starts, 0);
            starts.get(n);
            // With "(use default)" the distance is not taken from the fleet, and step 13 can fill
            // a blank one from the race.
            if (!sv::SameText(fleet.DISTANCE, "(use default)")) {
                starts.rec.DISTANCE = sv::FieldAt(",", fleet.DISTANCE, rank);
            }
            starts.rec.NAME = fleet.FLEET;
            starts.rec.PACKED = "Fleet^" + fleet.FLEET.str();
            // Left blank so that step 14 decides it from the results.
            starts.rec.FINISHES = "";
            starts.put();
            // Stored at once, because the next fleet reads this text again and must find the start
            // just added.
            working[handle] = km::series::WriteStarts(starts);
        }
    }

    // 13.
    for (long i = 1; i <= LRACQ.records(); ++i) {
        const LRacRecord old = LRACQ.at(i);
        km::series::ReadStarts(starts, working[old.HANDLE]);
        // These settings belonged to the whole race, so each of its starts gets the same values,
        // replacing what it held. DISTANCE is left out because a start's own distance goes before
        // the race's.
        auto settle = [&](km::series::StartRecord& s) {
            s.NOTDISCARDABLE = old.NOTDISCARDABLE;
            s.ALWAYSDISCARD = old.ALWAYSDISCARD;
            s.WINDSTRENGTH = old.WINDSTRENGTH;
            s.WINDDIR = old.WINDDIR;
            s.AUTOSCORE = old.AUTOSCORE;
            s.COURSE = old.COURSE;
            s.AVEWIND = old.AVEWIND;
            s.AUTOLIST = old.AUTOLIST;
        };
        if (starts.records() > 0) {
            for (long s = 1; s <= starts.records(); ++s) {
                starts.get(s);
                if (sv::IsBlank(starts.rec.DISTANCE) && !sv::IsBlank(old.DISTANCE)) {
                    starts.rec.DISTANCE = old.DISTANCE;
                }
                settle(starts.rec);
                starts.put();
            }
        } else if (!sv::IsBlank(old.DISTANCE) || !sv::IsBlank(old.WINDSTRENGTH) || !sv::IsBlank(old.WINDDIR) ||
                   !sv::IsBlank(old.COURSE) || !sv::IsBlank(old.AVEWIND) || !sv::IsBlank(old.AUTOLIST) ||
                   old.NOTDISCARDABLE != 0 || old.ALWAYSDISCARD != 0 || old.AUTOSCORE != 0) {
            // Reached when the race has no starts but at least one old setting. One start is
            // created to carry the settings; a race with neither stays without starts.
            const long n = km::series::NewStart(starts, 0);
            starts.get(n);
            starts.rec.NAME = "All competitors";
            starts.rec.PACKED = "";
            starts.rec.FINISHES = "";
            starts.rec.DISTANCE = old.DISTANCE;
            settle(starts.rec);
            starts.put();
        }
        working[old.HANDLE] = km::series::WriteStarts(starts);
    }

    // 14.
    const km::services::MessageOperation oneMessage; // a bad selection is reported once per load
    for (long i = 1; i <= LRACQ.records(); ++i) {
        const std::int32_t race = LRACQ.at(i).HANDLE;
        km::series::ReadStarts(starts, working[race]);
        for (long s = 1; s <= starts.records(); ++s) {
            starts.get(s);
            const std::string packed = starts.rec.PACKED.str();
            std::string finishes = starts.rec.FINISHES.str();
            std::string common;
            bool different = false;
            for (long c = 1; c <= COMQ.records(); ++c) {
                // The competitor is loaded before ComExprMatches is called, which is handed
                // nothing but the selection text, and GetResult puts the result into RESQ.rec for
                // the checks below.
                COMQ.get(c);
                const std::int32_t comHandle = COMQ.rec.HANDLE;
                const bool haveResult = GetResult(comHandle, race);
                sv::SpinBusyCursor();
                if (km::series::ComExprMatches(packed) == 0 || !haveResult) {
                    continue;
                }
                const ResRecord& r = RESQ.rec;
                // The last matching result of a known type decides. Any other RESTYPE leaves the
                // value from earlier results, or from the start itself, in place.
                if (r.RESTYPE == kResPlace) {
                    finishes = "Place";
                } else if (r.RESTYPE == kResElapsed) {
                    finishes = "Elapsed time";
                } else if (r.RESTYPE == kResFinish) {
                    finishes = "Finish time";
                }
                // The first time that is not blank becomes the candidate. If the selected boats
                // have 10:00 and 10:00 the start gets 10:00; with 10:00 and 10:05 they differ and
                // the start keeps the time it had.
                if (common.empty()) {
                    if (!sv::IsBlank(r.STARTTIME)) {
                        common = r.STARTTIME.str();
                    }
                } else if (!sv::SameText(r.STARTTIME, common)) {
                    different = true;
                }
            }
            starts.get(s);
            if (sv::IsBlank(finishes)) {
                finishes = "Place";
            }
            starts.rec.FINISHES = finishes;
            if (!common.empty() && !different) {
                starts.rec.STARTTIME = common;
            }
            starts.put();
        }
        working[race] = km::series::WriteStarts(starts);
    }
    // Entries whose handle has no race are passed over, so old settings of a missing race do not
    // create one.
    for (const auto& [race, text] : working) {
        if (GetRace(race)) {
            RACQ.rec.STARTS = text;
            RACQ.put();
        }
    }
    sv::ClearBusyCursor();
}

// 16, 17: old fleets become rules, rules become fleet scoring systems of the first top system.
void ConvertFleetsAndRules()
{
    for (long f = 1; f <= LSERFLEETQ.records(); ++f) {
        const LSerFleetRecord fleet = LSERFLEETQ.at(f);
        bool named = false;
        for (long r = 1; r <= LSERRULESQ.records(); ++r) {
            const auto& rule = LSERRULESQ.at(r);
            // An existing rule for the fleet takes precedence, and the fleet's own discards and
            // rating system are then not used. Otherwise both are copied into a new rule, which
            // the second loop converts like the rest.
            if (sv::SameText(rule.FIELD, "Fleet") && sv::SameText(rule.VALUE, fleet.FLEET)) {
                named = true;
                break;
            }
        }
        if (!named) {
            LSERRULESQ.clearRecord();
            LSERRULESQ.rec.FIELD = "Fleet";
            LSERRULESQ.rec.VALUE = fleet.FLEET;
            LSERRULESQ.rec.DISCARDS = fleet.DISCARDS;
            LSERRULESQ.rec.RATINGSYSTEM = fleet.RATINGSYSTEM;
            LSERRULESQ.add();
        }
    }
    const long top = FirstTopSystem();
    if (top == 0) {
        return;
    }
    // The handle is kept instead of the position, because the loop below adds systems to the same
    // table.
    const std::int32_t topHandle = SCRQ.at(top).HANDLE;
    for (long r = 1; r <= LSERRULESQ.records(); ++r) {
        const LSerRulesRecord rule = LSERRULESQ.at(r);
        const std::int32_t handle = km::series::NewFleetScoringSystem(topHandle, topHandle);
        if (!km::series::SelectScoringSystem(handle)) {
            continue;
        }
        // The parts of an old composite value become values of their own, which the series file
        // reads without leading blanks: they are stored that way, so that they read back as saved.
        auto& s = SCRQ.rec;
        s.FIELD = sv::Trimmed(rule.FIELD.str());
        s.VALUE = sv::Trimmed(rule.VALUE.str());
        // "(use default)" leaves the new system's discard settings as created. A list of its own
        // also needs FOLLOWDISCARDS cleared, so that it is not taken from the parent; the rating
        // system below works the same way.
        if (!sv::SameText(rule.DISCARDS, "(use default)")) {
            s.DISCARDLIST = sv::Trimmed(rule.DISCARDS.str());
            s.FOLLOWDISCARDS = 0;
        }
        if (!sv::SameText(rule.RATINGSYSTEM, "(use default)")) {
            s.RATINGSYSTEM = sv::Trimmed(rule.RATINGSYSTEM.str());
            s.FOLLOWRATINGSYSTEM = 0;
        }
        SCRQ.put();
    }
}

// 18.
void ScoringSystemDefaults()
{
    for (long i = 1; i <= SCRQ.records(); ++i) {
        SCRQ.get(i);
        ScrRecord& s = SCRQ.rec;
        // Once a handle is set the first condition fails, so the first matching top-level system
        // wins and a choice already loaded with the series is kept.
        if (SER.serscoringhandle == 0 && !sv::IsBlank(Legacy.scoringSystemName) && s.PARENT == 0 &&
            sv::SameText(s.NAME, Legacy.scoringSystemName)) {
            SER.serscoringhandle = s.HANDLE;
        }
        if (sv::IsBlank(s.SFIELD) && !sv::IsBlank(s.FIELD)) {
            s.SFIELD = s.FIELD;
        }
        if (sv::IsBlank(s.SFIELD2) && !sv::IsBlank(s.FIELD2)) {
            s.SFIELD2 = s.FIELD2;
        }
        // Fills blanks only, so values read from the file or set by UpdateScoringSystems, such as
        // FINALSFIRST, survive.
        auto fill = [](auto& field, std::string_view value) {
            if (sv::IsBlank(field)) {
                field = value;
            }
        };
        fill(s.RATINGSYSTEM, "None");
        fill(s.POINTSSYSTEM, "Low point");
        fill(s.RACETIES, "Averaged");
        fill(s.POINTSACCUMULATION, "Sum");
        fill(s.POINTSPLACES, "1");
        fill(s.FINALSFIRST, "9");
        fill(s.MEDALMAX, "10");
        // The default is the number of races in the series: "7" for seven races.
        fill(s.MEDALRACE, std::to_string(RACQ.records()));
        // Unlike fill, this passes values that are already present through YesNoText too, and the
        // default text differs from field to field.
        auto yesNo = [](auto& field, std::string_view defaultText) { field = YesNoText(defaultText, field); };
        yesNo(s.FLIGHTS, "No");
        yesNo(s.RATINGMODE, "No");
        yesNo(s.UPDATERATINGS, "No");
        yesNo(s.INCLUDEDISCARDS, "No");
        yesNo(s.TIE0, "No");
        yesNo(s.TIE1, "Yes");
        yesNo(s.TIE2, "Yes");
        yesNo(s.TIE2BACK, "No");
        yesNo(s.TIE2STARTS, "No");
        yesNo(s.TIEFINALS, "No");
        yesNo(s.FINALS, "No");
        yesNo(s.FINALSSTICKYQ, "No");
        yesNo(s.LOWWEIGHT, "Yes");
        yesNo(s.MEDAL, "No");
        yesNo(s.MEDALYESNOTDISCARDABLE, "Yes");
        yesNo(s.MEDALYESMULTIPLY, "Yes");
        yesNo(s.MEDALYESTIE, "Yes");
        yesNo(s.MEDALNONOTDISCARDABLE, "Yes");
        yesNo(s.MEDALNOMULTIPLY, "Yes");
        yesNo(s.MEDALNOTIE, "Yes");
        // Copied because s refers to SCRQ.rec, which the calls after the put need not leave
        // unchanged.
        const ScrRecord system = s;
        SCRQ.put();
        // A system without codes gets the standard set unless it follows its parent's. As
        // ConvertCodes has already run, a system that took over the old codes is not given
        // standard ones here.
        if (km::series::CountCodes(system.HANDLE) == 0 && (system.PARENT == 0 || system.FOLLOWCODES == 0)) {
            km::series::SetCodes(system.HANDLE, SCRCODEQ, km::series::kCodesShortSeries);
        }
    }
}

// 19: old flights, carried on race by race in rank order while they stick.
void ConvertFlights()
{
    if (LRESQ.records() == 0) {
        return;
    }
    // Flights carry on in sailing order, so the handles are listed by rank first; the table then
    // goes back to handle order before results are looked up.
    RACQ.sort(RacByRank);
    std::vector<std::int32_t> races;
    for (long r = 1; r <= RACQ.records(); ++r) {
        races.push_back(RACQ.at(r).HANDLE);
    }
    RACQ.sort(RacByHandle);
    for (long c = 1; c <= COMQ.records(); ++c) {
        const std::int32_t comHandle = COMQ.at(c).HANDLE;
        std::string carried;
        for (const std::int32_t race : races) {
            // Lookup by key: the two handles are set in a cleared record and get fills in the
            // rest. A race without old data for the boat is skipped and leaves the carried flight
            // as it is.
            LRESQ.clearRecord();
            LRESQ.rec.COMHANDLE = comHandle;
            LRESQ.rec.RACHANDLE = race;
            if (!LRESQ.get(LResByHandles)) {
                continue;
            }
            const LResRecord old = LRESQ.rec;
            // Taken before carried changes, so a flight counts for its own race whether it sticks
            // or not. With "Blue" sticky in race 1, nothing in race 2, "Gold" not sticky in race 3
            // and nothing in race 4, the races get Blue, Blue, Gold and blank.
            const std::string flight = sv::IsBlank(old.FLIGHT) ? carried : old.FLIGHT.str();
            if (!sv::IsBlank(old.FLIGHT)) {
                carried = old.STICKYFLIGHT != 0 ? old.FLIGHT.str().substr(0, 32) : std::string();
            }
            // A race that has only old keys for the boat has no result to take the flight, but a
            // sticky flight set there still holds for the later races.
            if (GetResult(comHandle, race)) {
                RESQ.rec.RACEFLIGHT = flight;
                RESQ.put();
            }
        }
    }
}

// 20.
void CodeDescriptions()
{
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        // Descriptions that came with the file are kept. The pass runs after ScoringSystemDefaults
        // so that codes added there are covered as well.
        if (!sv::IsBlank(SCRCODEQ.at(i).DESC)) {
            continue;
        }
        SCRCODEQ.get(i);
        SCRCODEQ.rec.DESC = km::series::StandardCodeDescription(SCRCODEQ.rec.CODE);
        SCRCODEQ.put();
    }
}

} // namespace

void FixUpLoadedSeries()
{
    FixLinksAndOptions();
    AddLegacyScoringSystem();
    AdoptOrphanFleetSystems();
    UpdateScoringSystems();
    ConvertCodes();
    ConvertTimings();
    ConvertStarts();
    // Asked while the fleet records still exist, since FreeLegacyTables below releases them. A
    // series that had no fleets loads without the message.
    if (LSERFLEETQ.records() > 0) {
        sv::OnceMessage(
            sv::Translate(
                "The Sail number wizard and Edit+Result now get information about start-times/places and types of "
                "finish from start records that can be added to races via Edit+Race.  Keelmark has created starts for "
                "you if you previously used fleets for this.  Fleet specific race distances have also moved from the "
                "fleet record (which no longer exists) to the start record and Keelmark has performed this upgrade for "
                "you.  A start has been added for each previously define fleet but you may be able to merge these to "
                "fewer starts on review."),
            sv::Translate("Starts"), "starts");
    }
    ConvertFleetsAndRules();
    ScoringSystemDefaults();
    ConvertFlights();
    CodeDescriptions();
    // Has to stay last: the passes above read the legacy tables up to ConvertFlights, and data
    // left here would be there for another run of the fix-ups.
    FreeLegacyTables();
}

} // namespace km::series_file
