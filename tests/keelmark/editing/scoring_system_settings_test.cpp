// Each setting changed in the "Edit scoring system" window scores the series differently, in
// exactly the way the setting says. The series: four boats, four races; race 1 is timed and the
// boats have Portsmouth numbers, races 2 to 4 are placed, D did not finish race 4.
//
//   race 1 (elapsed)  A 1:00:00 (PY 1100)  B 1:01:00 (1000)  C 1:02:00 (1000)  D 1:03:00 (1300)
//   race 2            B A C D
//   race 3            A B D C
//   race 4            B A C, D DNF
//
// Under the default system (low point, one discard from four races, DNF = boats + 1) the points are
//   A 1 2 1 2 = 6, nett 4;  B 2 1 2 1 = 6, nett 4;  C 3 3 4 3 = 13, nett 9;  D 4 4 3 5 = 16, nett 11
// and A8.2 puts B (first in the last race) ahead of A.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keelmark/editing/scoring_systems.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"
#include "tests/support/script.h"

namespace km::editing {
namespace {

using platform::ui::Script;

class EditorSettingsTest : public km::scoring::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        races_ = Races(4);
        coms_ = Competitors(4);
        system_ = System();
        const char* ratings[] = {"1100", "1000", "1000", "1300"};
        const char* elapsed[] = {"1:00:00", "1:01:00", "1:02:00", "1:03:00"};
        for (std::size_t i = 0; i < 4; ++i) {
            km::series::COMQ.rec.HANDLE = coms_[i];
            km::series::COMQ.get(km::series::ComByHandle);
            km::series::COMQ.rec.RATING = ratings[i];
            km::series::COMQ.put();
            Elapsed(coms_[i], races_[0], elapsed[i]);
        }
        Finish(races_[1], {B(), A(), C(), D()});
        Finish(races_[2], {A(), B(), D(), C()});
        Finish(races_[3], {B(), A(), C()});
        Code(D(), races_[3], "DNF");
        km::series::SeriesChanged = false;
    }

    std::int32_t A() const { return coms_[0]; }
    std::int32_t B() const { return coms_[1]; }
    std::int32_t C() const { return coms_[2]; }
    std::int32_t D() const { return coms_[3]; }

    std::vector<std::int32_t> races_;
    std::vector<std::int32_t> coms_;
    std::int32_t system_ = 0;
};

struct SettingCase {
    const char* setting;
    std::function<void(Script&)> edit; // on the open editor, ending before OK
    std::vector<std::string> nett;     // A B C D
    std::vector<std::string> rank;     // A B C D
    std::vector<std::string> raceOne;  // points of A B C D in race 1
};

const std::vector<SettingCase>& SettingCases()
{
    static const std::vector<SettingCase> cases{
        {"nothing changed", [](Script&) {}, {"4", "4", "9", "11"}, {"2", "1", "3", "4"}, {"1", "2", "3", "4"}},
        {"discard profile 0: no discards",
         [](Script& s) { s.pick("MAINVIEW", 3).type("DISCARDLIST", "0"); },
         {"6", "6", "13", "16"},
         {"2", "1", "3", "4"},
         {"1", "2", "3", "4"}},
        {"points system Low point 0.75: a win scores 0.75",
         [](Script& s) { s.pick("MAINVIEW", 1).pick("POINTSSYSTEM", 2); },
         {"3.5", "3.5", "9", "11"},
         {"2", "1", "3", "4"},
         {"0.75", "2", "3", "4"}},
        {"DNF scored as fixed points of 10",
         [](Script& s) {
             s.pick("MAINVIEW", 2).pick("CQ", "DNF").press("EDITCODE");
             s.window("WinscrEditCode").pick("METHOD", 9).type("VALUE", "10").press("OK");
             s.window("WinscrEdit");
         },
         {"4", "4", "9", "11"}, // D's 10 is the discard
         {"2", "1", "3", "4"},
         {"1", "2", "3", "4"}},
        {"rating system Portsmouth: race 1 by corrected time",
         [](Script& s) { s.pick("MAINVIEW", 4).pick("RATINGSYSTEM", 2); },
         {"5", "4", "10", "8"},
         {"2", "1", "4", "3"},
         {"2", "3", "4", "1"}},
        {"no A8.2: A and B stay tied",
         [](Script& s) { s.pick("MAINVIEW", 3).tick("TIE2", false); },
         {"4", "4", "9", "11"},
         {"1", "1", "3", "4"},
         {"1", "2", "3", "4"}},
        {"race 4 a medal race: double points, not discardable",
         [](Script& s) { s.pick("MAINVIEW", 5).tick("MEDAL"); },
         {"6", "5", "12", "17"},
         {"2", "1", "3", "4"},
         {"1", "2", "3", "4"}},
    };
    return cases;
}

TEST_F(EditorSettingsTest, EachSettingScoresTheSeriesItsOwnWay)
{
    km::series::UIQ.rec.MEDALRACE = 1;
    const km::series::ScrList before = [] {
        km::series::ScrList copy;
        km::series::CopyScoringSystemList(km::series::SCRQ, copy);
        return copy;
    }();
    const km::series::ScrCodeList codesBefore = [] {
        km::series::ScrCodeList copy;
        km::series::CopyCodeList(km::series::SCRCODEQ, copy);
        return copy;
    }();
    for (const SettingCase& c : SettingCases()) {
        SCOPED_TRACE(c.setting);
        km::series::CopyScoringSystemList(before, km::series::SCRQ);
        km::series::CopyCodeList(codesBefore, km::series::SCRCODEQ);
        km::series::SeriesChanged = false;
        {
            Script s;
            s.window("WinscrEdit");
            c.edit(s);
            s.press("OK");
            scrEdit(system_);
        }
        EXPECT_TRUE(km::series::SeriesChanged);
        ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
        const std::vector<std::int32_t> boats{A(), B(), C(), D()};
        for (std::size_t i = 0; i < boats.size(); ++i) {
            SCOPED_TRACE("boat " + std::string(1, static_cast<char>('A' + i)));
            EXPECT_EQ(Nett(boats[i]), c.nett[i]);
            EXPECT_EQ(Rank(boats[i]), c.rank[i]);
            EXPECT_EQ(Points(boats[i], races_[0]), c.raceOne[i]);
        }
    }
}

// The code's own change shows in the race it was given in, and in the total.
TEST_F(EditorSettingsTest, TheChangedCodeMethodGivesItsPointsInTheRace)
{
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DNF").press("EDITCODE");
    s.window("WinscrEditCode").pick("METHOD", 9).type("VALUE", "10").press("OK");
    s.window("WinscrEdit").press("OK");
    scrEdit(system_);
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    EXPECT_EQ(Points(D(), races_[3]), "10");
    EXPECT_EQ(Total(D()), "21");
    EXPECT_TRUE(Discarded(D(), races_[3]));
}

} // namespace
} // namespace km::editing
