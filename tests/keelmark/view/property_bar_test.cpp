/*
 * Tests the rows that FillPropertyBar leaves in sw.PQ for the series window's property bar. Each
 * test first changes shared series state (a competitor, se::SER, a scoring system or switch
 * record, the locale queues), then calls FillPropertyBar and reads sw.PQ back. Records in SCRQ and
 * UIQ are edited through their rec buffer and stored with put() before the fill. Rows are checked
 * either as one flattened list, which fixes their order, or singly by label for tips, edit
 * functions and handles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/default_system.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/translate.h"
#include "tests/keelmark/view/view_test_support.h"

namespace km::view::test {
namespace {

namespace sv = km::services;

// The helpers read whatever the last fill left in sw.PQ. Pointers they return point into that
// container, so look a row up again after another FillPropertyBar.
class PropertyBar : public ViewTest {
protected:
    // "label=value" of every row, headings marked with "#".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (const PropertyRow& p : sw.PQ) {
            // A heading without a value keeps its equals sign, as in "#Statistics=", while one
            // with a value reads "#Scoring system=Appendix A".
            rows.push_back((p.PROPSTYLE == 1 ? "#" : "") + p.PROP + "=" + p.VALUE);
        }
        return rows;
    }
    // Returns the first row at or after from whose label matches exactly, or nullptr. Labels can
    // repeat: "Points system" appears under the top system and again under a fleet system, and a
    // plain search finds the earlier one.
    const PropertyRow* Find(const std::string& label, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < sw.PQ.size(); ++i) {
            if (sw.PQ[i].PROP == label) {
                return &sw.PQ[i];
            }
        }
        return nullptr;
    }
    std::size_t IndexOf(const std::string& label) const
    {
        const PropertyRow* p = Find(label);
        // The distance from the first element is the index. An absent label gives size(), so
        // callers check the result against size() before indexing.
        return p == nullptr ? sw.PQ.size() : static_cast<std::size_t>(p - sw.PQ.data());
    }
};

TEST_F(PropertyBar, StatisticsPropertiesTheScoringSystemAndAbout)
{
    // One of the four competitors is excluded, so Entries stays 4 while Included drops to 3 and
    // Excluded becomes 1.
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.EXCLUDE = 1; });
    ASSERT_EQ(FillPropertyBar(sw), 0);
    const std::vector<std::string> expected{"#Statistics=",
                                            "Entries=4",
                                            "Included=3",
                                            "Excluded=1",
                                            "Races=3",
                                            "Prizes=2",
                                            "Code formats=0",
                                            "#Series properties=",
                                            "Event=Wednesday Evening Series",
                                            "Venue=Brixham Harbour",
                                            "Date format=d/m/y",
                                            "#Scoring system=Appendix A",
                                            "Points system=Low point",
                                            "Codes=3",
                                            "Tied races=Averaged",
                                            "Points rounding=1",
                                            "8.1 tie breaking=Yes",
                                            "8.2 tie breaking=Yes",
                                            "Discard profile=0,0,1",
                                            "Rating system=None",
                                            "#About=",
                                            "Series version=2.25.10",
                                            "Program version=" + std::string(se::kProgramVersion),
                                            "Locale entries=0",
                                            "Rating values=0"};
    EXPECT_EQ(Rows(), expected);
    const PropertyRow& statistics = sw.PQ.front();
    EXPECT_EQ(statistics.PROPTIP, "Double left-click on any line to start appropriate editor");
    EXPECT_EQ(Find("Entries")->PROPTIP, "Total number of competitors included and excluded in the series");
    EXPECT_EQ(Find("Event")->VALUETIP, "Wednesday Evening Series");
    EXPECT_EQ(Find("Date format")->EDITFUNC, 9);
    EXPECT_EQ(Find("Prizes")->EDITFUNC, 4);
    const PropertyRow* system = Find("Scoring system");
    EXPECT_EQ(system->EDITFUNC, 11);
    // Rows belonging to a scoring system carry its handle, the heading and the "Codes" row alike;
    // 1 is the top system.
    EXPECT_EQ(system->SCRHANDLE, 1);
    EXPECT_EQ(Find("Codes")->EDITFUNC, 7);
    EXPECT_EQ(Find("Codes")->SCRHANDLE, 1);
    EXPECT_EQ(Find("Rating system")->EDITFUNC, 8);
}

TEST_F(PropertyBar, LocaleEntriesCountTheWindowTextsNotTheMessages)
{
    km::services::LOCALEQ.insert({"WinConfirm", "BUTTON", 0, "Yes", "&Oui", 1});
    km::services::LOCALEQ.insert({"WinConfirm", "BUTTON", 0, "No", "&Non", 1});
    // Messages live in a queue of their own. With two window texts and one message the row must
    // read 2, not 3.
    km::services::LOCALEMQ.add("Saved", "Enregistr\xE9");
    ASSERT_EQ(FillPropertyBar(sw), 0);
    EXPECT_EQ(Find("Locale entries")->VALUE, "2");
}

TEST_F(PropertyBar, TreeLevelsAndHeadingStyles)
{
    FillPropertyBar(sw);
    for (const PropertyRow& p : sw.PQ) {
        EXPECT_EQ(p.TREE, 0) << p.PROP;
        EXPECT_EQ(p.VALUESTYLE, p.PROPSTYLE) << p.PROP;
    }
    // The setting takes effect at the next fill: headings then sit at level 1 and the rows beneath
    // them at level 2, instead of all at 0.
    se::SER.serpropbartree = 1;
    FillPropertyBar(sw);
    for (const PropertyRow& p : sw.PQ) {
        EXPECT_EQ(p.TREE, p.PROPSTYLE == 1 ? 1 : 2) << p.PROP;
    }
}

TEST_F(PropertyBar, HiddenBarIsNotRebuilt)
{
    se::SER.serhidepropbar = 1;
    // A hand-made row serves as a marker. Clearing the list would remove it and appending would
    // raise the size above 1, so both checks together show the list was left alone.
    PropertyRow kept;
    kept.PROP = "kept";
    sw.PQ.push_back(kept);
    FillPropertyBar(sw);
    ASSERT_EQ(sw.PQ.size(), 1u);
    EXPECT_EQ(sw.PQ.front().PROP, "kept");
}

TEST_F(PropertyBar, AFleetSystemShowsOnlyWhatItDoesNotFollowFromItsParent)
{
    const std::int32_t fleet = se::NewFleetScoringSystem(1, 1); // follows every section
    se::SCRQ.rec.VALUE = "Gold";
    // Only the points system stops following the parent. The discard list set below differs too,
    // but its follow flag is untouched, so it must not produce a row.
    se::SCRQ.rec.FOLLOWPOINTSSYSTEM = 0;
    se::SCRQ.rec.POINTSSYSTEM = "High point";
    se::SCRQ.rec.DISCARDLIST = "0,1";
    se::SCRQ.put();
    FillPropertyBar(sw);
    const std::size_t at = IndexOf(" + When");
    ASSERT_LT(at, sw.PQ.size());
    const PropertyRow& heading = sw.PQ[at];
    EXPECT_EQ(heading.VALUE, "Fleet = Gold");
    EXPECT_EQ(heading.PROPSTYLE, 1);
    EXPECT_EQ(heading.SCRHANDLE, fleet);
    // Guards both at + 1 and at + 2, which are read next.
    ASSERT_LT(at + 2, sw.PQ.size());
    EXPECT_EQ(sw.PQ[at + 1].PROP, "Points system");
    EXPECT_EQ(sw.PQ[at + 1].VALUE, "High point");
    EXPECT_EQ(sw.PQ[at + 1].SCRHANDLE, fleet);
    EXPECT_EQ(sw.PQ[at + 2].PROP, "About"); // no discard profile of its own
    // The top system is current again.
    EXPECT_EQ(se::SCRQ.rec.HANDLE, 1);
}

TEST_F(PropertyBar, ScoredByAndTheRowsOfInterfaceSwitches)
{
    se::SCRQ.rec.FIELD = "Fleet";
    se::SCRQ.rec.FLIGHTS = "No";
    se::SCRQ.rec.RATINGMODE = "Yes";
    se::SCRQ.rec.WINDSTRENGTHS = "5,10,15";
    se::SCRQ.put();
    // Loads the first switch record into rec, so that put() stores the changed switches in that
    // record.
    ASSERT_TRUE(se::UIQ.get(1));
    se::UIQ.rec.LITE = 0;
    se::UIQ.rec.MULTIPLESS = 1;
    se::UIQ.rec.SPLITSTARTS = 1;
    se::UIQ.rec.QUALPROFILE = 1;
    se::UIQ.rec.NONSTDSERIESSUM = 1;
    se::UIQ.rec.WINDRATINGS = 1;
    se::UIQ.put();
    FillPropertyBar(sw);
    EXPECT_EQ(Find("Scoring systems")->VALUE, "1");
    EXPECT_EQ(Find("Scoring systems")->EDITFUNC, 2);
    EXPECT_EQ(Find("Scored by")->VALUE, "Fleet");
    EXPECT_EQ(Find("Split starts")->VALUE, "No");
    EXPECT_NE(Find("Series points"), nullptr);
    EXPECT_NE(Find("Qualification profile"), nullptr);
    const PropertyRow* wind = Find("Wind indexing");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->VALUE, "Yes");
    // The row's value says only Yes; the indexes themselves appear in the tip.
    EXPECT_EQ(wind->VALUETIP, "Wind indexes=5,10,15");
}

TEST_F(PropertyBar, FormulaPointsSystemsShowTheirFormulaInTheTip)
{
    struct Case {
        const char* system;
        bool highPointSwitch;
        const char* tip;
    };
    // Four different texts, so a tip taken from the wrong field fails the comparison.
    se::SCRQ.rec.CUSTOMPOINTS = "1,2,3";
    se::SCRQ.rec.CUSTOMHIGHPOINTS = "9,8,7";
    se::SCRQ.rec.LOWPOINTFORMULA = "P";
    se::SCRQ.rec.HIGHPOINTFORMULA = "N-P";
    // "custom high point" comes twice: with the switch off its tip is just the system's name, with
    // it on the tip is the expression. "Low point" has no formula, so its tip stays the name even
    // with the switch on.
    for (const Case& c : {Case{"Custom", false, "Expr=1,2,3"}, Case{"custom high point", false, "custom high point"},
                          Case{"custom high point", true, "Expr=9,8,7"}, Case{"Low point formula", false, "Expr=P"},
                          Case{"high point formula", true, "Expr=N-P"}, Case{"Low point", true, "Low point"}}) {
        // Each pass edits rec without fetching the record again, so it relies on the previous fill
        // having left the top system current.
        se::SCRQ.rec.POINTSSYSTEM = c.system;
        se::SCRQ.put();
        ASSERT_TRUE(se::UIQ.get(1));
        se::UIQ.rec.LITE = 0;
        se::UIQ.rec.HIGHPOINT = c.highPointSwitch ? 1 : 0;
        se::UIQ.put();
        FillPropertyBar(sw);
        EXPECT_EQ(Find("Points system")->VALUETIP, c.tip) << c.system;
    }
}

} // namespace
} // namespace km::view::test
