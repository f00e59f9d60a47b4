/*
 * Builds a series by writing records into the global tables, and reads the outcome of a run back
 * from those tables. Competitor and Race both add the blank results that pair the new record with
 * those already there, so the two can be called in either order. The result helpers load a pair
 * into RESQ's current record, change it there and put it back. System has to come before Set and
 * AddCode, which work on the system it makes current. A reference returned by Result or Com shows
 * the table's current record, so the next lookup in that table changes what it refers to.
 */
#pragma once

// A small series built straight into the tables for the tests of the scoring run: competitors,
// races with their starts, results of every kind, one scoring system with the standard codes. The
// scoring-problem window and the scoring messages are caught, so a test sees what the user would.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/text.h"
#include "keelmark/wiring/modules.h"
#include "tests/support/fixtures.h"

namespace km::scoring::test {

using namespace km::series;

namespace se = km::series;
namespace sv = km::services;

// One start of a race's starts text, written in the series' "|"-separated form.
struct TestStart {
    // The selection text; left empty, the start takes in every competitor, so a default TestStart
    // is one start for the whole series.
    std::string packed;
    std::string name = "Start 1";
    std::string distance;
    std::string wind;
    // With 1 here autolist has to hold numbers separated by commas; a run stops on "1,x".
    int autoscore = 0;
    std::string autolist;
    int alwaysDiscard = 0;
    int notDiscardable = 0;
    double weight = 1;
};

// A start that holds the competitors of a selection.
inline TestStart StartOf(std::string packed, std::string name)
{
    TestStart s;
    s.packed = std::move(packed);
    s.name = std::move(name);
    return s;
}
// The selection of the competitors whose field is the value.
inline std::string Selecting(std::string_view field, std::string_view value)
{
    // Only the first field and value are filled in, as in "fleet^A"; the slots behind them are
    // written out empty.
    return std::string(field) + "^" + std::string(value) + "^^^^^^^^^^^=^=^=^=^=^=";
}

// Joins the starts with "~" and their fields with "|". A default start becomes "|||Start
// 1|||0||0|0||||1". Nothing is escaped, so no text in a start may hold either mark.
inline std::string StartsText(const std::vector<TestStart>& starts)
{
    std::string text;
    for (const auto& s : starts) {
        // A start already written is never empty, since its bars are there even when its fields
        // are blank; so this test alone puts the separator between starts.
        if (!text.empty()) {
            text += "~";
        }
        text += s.packed + "|||" + s.name + "|" + s.distance + "|" + s.wind + "|" + std::to_string(s.autoscore) + "|" +
                s.autolist + "|" + std::to_string(s.alwaysDiscard) + "|" + std::to_string(s.notDiscardable) + "||||" +
                sv::NumberText(s.weight);
    }
    return text;
}

// com and rac are the handles carried by the message, to be compared with what Competitor and Race
// return.
struct Problem {
    std::string text;
    std::int32_t com = 0;
    std::int32_t rac = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are globals, so the records of an earlier test would otherwise be scored
        // along with this one's.
        km::wiring::ResetAll();
        sv::SetSettingsLocation(true, settings_.path());
        caught_.emplace();
        // A clock that stands at 0 makes every measured duration 0, so the log lines with times
        // can be compared as fixed text.
        SetScoringClock([] { return 0; });
        // A global flag as well: left on by an earlier test, it would silence the reports this
        // test waits for.
        sv::SuppressScoringErrors = false;
    }
    void TearDown() override
    {
        // Does nothing when ShowMessageWindows has dropped the catcher already.
        caught_.reset();
        SetScoringClock(nullptr);
        km::wiring::ResetAll();
    }

    // The series' scoring system: Appendix A defaults with a standard code set; current afterwards.
    std::int32_t System(int configuration = kCodesShortSeries)
    {
        const std::int32_t handle = NewScoringSystem(0);
        SetCodes(handle, SCRCODEQ, configuration);
        // AddCode takes the handle from SER while Set changes the record in SCRQ, so both have to
        // point to the new system.
        se::SER.serscoringhandle = handle;
        SelectScoringSystem(handle);
        return handle;
    }
    // Changes a field of the current system and stores it.
    template <class F> void Set(F&& change)
    {
        // Changes whatever record SCRQ holds at the moment, which is the right one only after
        // System.
        change(SCRQ.rec);
        SCRQ.put();
    }
    // Adds a code to the current system, or replaces the one with the same key, so a test can
    // redefine a standard code without leaving two of them.
    void AddCode(std::string_view code, std::string_view method, std::string_view value = "",
                 std::string_view discardable = "Yes", std::string_view penalty = "No")
    {
        SCRCODEQ.clearRecord();
        SCRCODEQ.rec.HANDLE = se::SER.serscoringhandle;
        SCRCODEQ.rec.CODE = code;
        SCRCODEQ.rec.METHOD = method;
        SCRCODEQ.rec.VALUE = value;
        SCRCODEQ.rec.DISCARDABLE = discardable;
        SCRCODEQ.rec.CAMETOSTARTAREA = "Yes";
        SCRCODEQ.rec.STARTED = "Yes";
        SCRCODEQ.rec.FINISHED = "No";
        SCRCODEQ.rec.PENALTY = penalty;
        // The lookup goes by KEYCODE, which the record being built does not have yet, so it is
        // made with a copy that does. A result of 0 means there is no such code.
        const long at = SCRCODEQ.find(ScrCodeKey(), [&] {
            ScrCodeRecord probe = SCRCODEQ.rec;
            probe.KEYCODE = CodeKey(code);
            return probe;
        }());
        if (at != 0) {
            // Loading the old code for removal overwrites the record filled in above, so the
            // fields are set a second time before the add.
            SCRCODEQ.get(at);
            SCRCODEQ.remove();
            SCRCODEQ.rec.HANDLE = se::SER.serscoringhandle;
            SCRCODEQ.rec.CODE = code;
            SCRCODEQ.rec.METHOD = method;
            SCRCODEQ.rec.VALUE = value;
            SCRCODEQ.rec.DISCARDABLE = discardable;
            SCRCODEQ.rec.CAMETOSTARTAREA = "Yes";
            SCRCODEQ.rec.STARTED = "Yes";
            SCRCODEQ.rec.FINISHED = "No";
            SCRCODEQ.rec.PENALTY = penalty;
        }
        AddCodeInKeyOrder(SCRCODEQ);
    }

    std::int32_t Competitor(std::string_view sailNo, std::string_view fleet = "")
    {
        se::COMQ.clearRecord();
        se::COMQ.rec.HANDLE = se::NextId();
        se::COMQ.rec.SAILNO = sailNo;
        se::COMQ.rec.FLEET = fleet;
        se::COMQ.add(se::ComByHandle);
        const std::int32_t handle = se::COMQ.rec.HANDLE;
        // Pairs the new competitor with the races there are; Race does the same from its side for
        // the competitors there are.
        for (long r = 1; r <= se::RACQ.records(); ++r) {
            BlankResult(handle, se::RACQ.at(r).HANDLE);
        }
        return handle;
    }
    std::int32_t Race(const std::vector<TestStart>& starts = {TestStart{}})
    {
        se::RACQ.clearRecord();
        se::RACQ.rec.HANDLE = se::NextId();
        // The races are ranked in the order they are added, starting with 1.
        se::RACQ.rec.RANK = static_cast<std::int32_t>(se::RACQ.records() + 1);
        se::RACQ.rec.STARTS = StartsText(starts);
        se::RACQ.add(se::RacByHandle);
        const std::int32_t handle = se::RACQ.rec.HANDLE;
        for (long c = 1; c <= se::COMQ.records(); ++c) {
            BlankResult(se::COMQ.at(c).HANDLE, handle);
        }
        return handle;
    }
    std::vector<std::int32_t> Races(int n)
    {
        std::vector<std::int32_t> races;
        for (int i = 0; i < n; ++i) {
            races.push_back(Race());
        }
        return races;
    }
    std::vector<std::int32_t> Competitors(int n, std::string_view fleet = "")
    {
        std::vector<std::int32_t> coms;
        for (int i = 0; i < n; ++i) {
            // The numbers start at S1 again with every call, so two fleets share sail numbers and
            // tests tell boats apart by handle.
            coms.push_back(Competitor("S" + std::to_string(i + 1), fleet));
        }
        return coms;
    }

    // Makes the pair's result current and returns that record. A change made through the reference
    // is stored only by a following RESQ.put(). A missing pair fails the expectation, but the test
    // goes on.
    static se::ResRecord& Result(std::int32_t com, std::int32_t rac)
    {
        se::RESQ.clearRecord();
        se::RESQ.rec.COMHANDLE = com;
        se::RESQ.rec.RACHANDLE = rac;
        EXPECT_TRUE(se::RESQ.get(se::ResByHandles));
        return se::RESQ.rec;
    }
    // The place is a text, so that tests can also record "2.5", "-2" or "0".
    static void Place(std::int32_t com, std::int32_t rac, std::string_view place)
    {
        Result(com, rac);
        se::RESQ.rec.RESTYPE = se::kResPlace;
        se::RESQ.rec.RECORDEDPOS = place;
        se::RESQ.put();
    }
    // Overwrites the recorded place and the points by hand even when they are not given, so a code
    // entered after Finish removes the boat's place.
    static void Code(std::int32_t com, std::int32_t rac, std::string_view code, std::string_view recorded = "",
                     std::string_view byHand = "")
    {
        Result(com, rac);
        se::RESQ.rec.RESTYPE = se::kResCode;
        se::RESQ.rec.CODE = code;
        se::RESQ.rec.RECORDEDPOS = recorded;
        se::RESQ.rec.CODEPOINTS = byHand;
        se::RESQ.put();
    }
    // Leaves CODE and RECORDEDPOS as they are; RESTYPE is what turns an earlier place into a time.
    static void Elapsed(std::int32_t com, std::int32_t rac, std::string_view elapsed, std::string_view laps = "")
    {
        Result(com, rac);
        se::RESQ.rec.RESTYPE = se::kResElapsed;
        se::RESQ.rec.ELAPSED = elapsed;
        se::RESQ.rec.LAPS = laps;
        se::RESQ.put();
    }
    // Places each competitor in the race in the order given (1, 2, 3 ...).
    static void Finish(std::int32_t rac, const std::vector<std::int32_t>& order)
    {
        // Counts from 1 in every call, so finishing two fleets separately in one race gives each
        // fleet its own first place.
        for (std::size_t i = 0; i < order.size(); ++i) {
            Place(order[i], rac, std::to_string(i + 1));
        }
    }
    // Takes a plain function pointer, so the change cannot capture anything; tests that set values
    // from a list write to COMQ themselves.
    static void SetComField(std::int32_t com, void (*change)(se::ComRecord&))
    {
        se::COMQ.rec.HANDLE = com;
        se::COMQ.get(se::ComByHandle);
        change(se::COMQ.rec);
        se::COMQ.put();
    }

    static std::string Points(std::int32_t com, std::int32_t rac) { return Result(com, rac).POINTS.str(); }
    static std::string Position(std::int32_t com, std::int32_t rac) { return Result(com, rac).POSITION.str(); }
    // Any mark other than 0 counts as a discard.
    static bool Discarded(std::int32_t com, std::int32_t rac) { return Result(com, rac).DISCARD != 0; }
    // Besides returning the record, this makes the competitor current in COMQ, which some tests
    // call it for.
    static const se::ComRecord& Com(std::int32_t com)
    {
        se::COMQ.rec.HANDLE = com;
        EXPECT_TRUE(se::COMQ.get(se::ComByHandle));
        return se::COMQ.rec;
    }
    static std::string Nett(std::int32_t com) { return Com(com).NETT.str(); }
    static std::string Total(std::int32_t com) { return Com(com).TOTAL.str(); }
    static std::string Rank(std::int32_t com) { return Com(com).RANK.str(); }
    // The points of a competitor in every race, in race order, "(x)" for a discard.
    static std::string Row(std::int32_t com)
    {
        std::string row;
        for (long r = 1; r <= se::RACQ.records(); ++r) {
            const std::int32_t rac = se::RACQ.at(r).HANDLE;
            const bool d = Discarded(com, rac);
            // The space depends on the text so far and not on the race, so a competitor without
            // points in any race gives "" and not a row of spaces. A discard followed by a
            // counting second place gives "(2) 2".
            row += (row.empty() ? "" : " ") + (d ? "(" + Points(com, rac) + ")" : Points(com, rac));
        }
        return row;
    }

    // What scoring told the user: the scoring problems and the other messages.
    std::vector<Problem> problems() const
    {
        // Needs the catcher, as do messages() and ClearMessages; none of them may be called after
        // ShowMessageWindows.
        std::vector<Problem> list;
        for (const auto& m : caught_->messages()) {
            if (m.kind == "Scoring problem") {
                list.push_back({m.text, m.comHandle, m.racHandle});
            }
        }
        return list;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> list;
        for (const auto& m : caught_->messages()) {
            if (m.kind != "Scoring problem") {
                list.push_back(m.text);
            }
        }
        return list;
    }
    // The catcher collects across runs, so a test with several cases has to clear it between them.
    void ClearMessages() { caught_->clear(); }
    // From here on the messages are shown in their windows, for a test that answers them by script.
    void ShowMessageWindows() { caught_.reset(); }

private:
    // Messages are diverted for as long as this object lives; being optional, it can be ended in
    // the middle of a test.
    std::optional<sv::MessageCatcher> caught_;

    static void BlankResult(std::int32_t com, std::int32_t rac)
    {
        se::RESQ.clearRecord();
        se::RESQ.rec.COMHANDLE = com;
        se::RESQ.rec.RACHANDLE = rac;
        se::RESQ.add(se::ResByHandles);
    }
    // A member, so the directory still exists while TearDown runs.
    km::test::TempDir settings_;
};

} // namespace km::scoring::test
