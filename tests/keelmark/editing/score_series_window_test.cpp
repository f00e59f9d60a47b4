// The Score series window: the system and grouping it offers, what it stores in the system, and the
// scoring run it starts.
#include "keelmark/editing/score_series_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace km::editing {
namespace {

namespace se = km::series;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

// Every test starts on the same loaded series with its scores cleared and the changed flag down,
// so any points, stored choices or raised flag found afterwards come from the window under test.
class ScoreSeriesWindow : public se::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        ASSERT_EQ(
            km::series_file::LoadSeries(km::test::FixturePath("scoring/lowpoint-discards.blw"), true, true, false), 0);
        // Scores go after the load and the flag is lowered last, because the fixture may bring
        // points of its own. The ASSERTs here also keep a test body from running without a series
        // or a system handle.
        km::scoring::ClearScores();
        se::SeriesChanged = false;
        system_ = se::SER.serscoringhandle;
        ASSERT_NE(system_, 0);
    }
    // The stored record of a system.
    static se::ScrRecord Stored(std::int32_t handle)
    {
        // Selecting moves the shared SCRQ.rec to this system, so a call changes the current record
        // as a side effect. The caller gets a copy that later selections leave alone.
        EXPECT_TRUE(se::SelectScoringSystem(handle));
        return se::SCRQ.rec;
    }
    static void ChangeSystem(std::int32_t handle, const char* field, const char* field2, const char* sfield,
                             const char* sfield2)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on with the record
        // unchanged.
        ASSERT_TRUE(se::SelectScoringSystem(handle));
        se::SCRQ.rec.FIELD = field;
        se::SCRQ.rec.FIELD2 = field2;
        se::SCRQ.rec.SFIELD = sfield;
        se::SCRQ.rec.SFIELD2 = sfield2;
        // The assignments above touch just the buffer; put() writes them to the selected row, so
        // the select has to come first.
        se::SCRQ.put();
    }
    static long ScoredResults()
    {
        long scored = 0;
        // Rows count from 1. A result counts as scored when it has any points text, whatever the
        // value.
        for (long i = 1; i <= se::RESQ.records(); ++i) {
            scored += se::RESQ.at(i).POINTS.empty() ? 0 : 1;
        }
        return scored;
    }
    // Checks which of the grouping controls are enabled.
    static Script& ExpectEnabled(Script& s, bool field, bool extract, bool field2)
    {
        // The flags are captured by value because script steps are queued here and played later,
        // while ScoreSeriesUI runs and this function has long returned.
        return s.run([=](Window& w) {
            EXPECT_EQ(w.enabled("FIELD"), field);
            EXPECT_EQ(w.enabled("FIELDPROMPT"), field);
            EXPECT_EQ(w.enabled("EXTRACT"), extract);
            EXPECT_EQ(w.enabled("FIELD2"), field2);
            EXPECT_EQ(w.enabled("FIELD2PROMPT"), field2);
        });
    }

    // Handle of the system the loaded series uses; tests compare against it to see whether the
    // series has moved to another one.
    std::int32_t system_ = 0;
};

// A null control name stands for the window itself, whose text is the caption. Drop lists and the
// option group carry no text, as their wording sits in the prompts and radio buttons.
TEST(ScoreSeriesLayout, ControlsAndTextsAreTheWindowsOwn)
{
    const std::vector<km::test::Shown> shown{
        {"WinScoreSeriesUI", nullptr, ControlKind::Window, "Score series"},
        {"WinScoreSeriesUI", "SQPROMPT", ControlKind::Prompt, "&Apply this scoring system"},
        {"WinScoreSeriesUI", "SQ", ControlKind::DropList, ""},
        {"WinScoreSeriesUI", "GROUPING", ControlKind::Option, ""},
        {"WinScoreSeriesUI", "GROUPING1", ControlKind::Radio,
         "Score &all competitors as one group  -  scoring system is applied once"},
        {"WinScoreSeriesUI", "GROUPING2", ControlKind::Radio,
         "Score groups of competitors separately  -  scoring system is applied to each group"},
        {"WinScoreSeriesUI", "EXTRACT", ControlKind::Check, "Sort results by field after scoring"},
        {"WinScoreSeriesUI", "FIELD2PROMPT", ControlKind::Prompt, "Sorting field"},
        {"WinScoreSeriesUI", "FIELD2", ControlKind::DropList, ""},
        {"WinScoreSeriesUI", "FIELDPROMPT", ControlKind::Prompt, "Grouping field"},
        {"WinScoreSeriesUI", "FIELD", ControlKind::DropList, ""},
        {"WinScoreSeriesUI", "SCORE", ControlKind::Button, "&Score series"},
        {"WinScoreSeriesUI", "CANCEL", ControlKind::Button, "&Cancel"},
    };
    km::test::ExpectLayout(shown);
}

// FIELD follows GROUPING2, EXTRACT follows GROUPING1, and FIELD2 needs both GROUPING1 and a ticked
// EXTRACT.
TEST_F(ScoreSeriesWindow, ANewSystemOffersFleetAndTheGroupingChoicesEnableTheirFields)
{
    Script s;
    s.window("WinScoreSeriesUI")
        .expect("SQ", "Appendix A")
        .expect("FIELD", "Fleet")
        .expect("FIELD2", "Fleet")
        .run([](Window& w) {
            EXPECT_EQ(w.value("GROUPING"), 1);
            EXPECT_FALSE(w.checked("EXTRACT"));
        });
    ExpectEnabled(s, false, true, false);
    s.tick("EXTRACT");
    ExpectEnabled(s, false, true, true);
    s.tick("GROUPING2");
    ExpectEnabled(s, true, false, false);
    s.tick("GROUPING1");
    // The EXTRACT tick survives the detour through GROUPING2, so FIELD2 is enabled again at once
    // without another tick.
    ExpectEnabled(s, false, true, true);
    s.press("CANCEL");
    // The queued steps are played inside this call, which returns 0 after Cancel and 1 after
    // scoring.
    EXPECT_EQ(ScoreSeriesUI(), 0);
    EXPECT_EQ(km::services::WindowResponse, platform::ui::kCancelled);
    // Nothing stored, nothing scored.
    EXPECT_TRUE(Stored(system_).SFIELD.empty());
    EXPECT_TRUE(Stored(system_).SFIELD2.empty());
    EXPECT_EQ(ScoredResults(), 0);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(ScoreSeriesWindow, ScoreStoresTheChoicesInTheSystemAndScores)
{
    // FIELD and FIELD2 are what scoring works with, and blank means not grouped or not sorted.
    // SFIELD and SFIELD2 remember what the two lists showed, even when the choice is not in use.
    struct Case {
        const char* what;
        const char* field2Before; // FIELD is blank before: one group
        std::function<void(Script&)> choose;
        const char* field; // FIELD, FIELD2, SFIELD, SFIELD2 afterwards
        const char* field2;
        const char* sfield;
        const char* sfield2;
    };
    // In the first row SailNo is typed before EXTRACT is unticked, since unticking disables
    // FIELD2; FIELD2 then ends blank while SFIELD2 keeps SailNo. In the last row FIELD2 keeps
    // Class although the sorting list showed Fleet, which goes to SFIELD2 alone.
    const Case cases[] = {
        {"one group, not sorted: both fields cleared, the sorting choice kept", "Class",
         [](Script& s) { s.type("FIELD2", "SailNo").tick("EXTRACT", false); }, "", "", "Fleet", "SailNo"},
        {"one group, sorted", "", [](Script& s) { s.tick("EXTRACT").type("FIELD2", "HelmName"); }, "", "HelmName",
         "Fleet", "HelmName"},
        {"groups: the sorting field left as it was", "Class",
         [](Script& s) { s.tick("GROUPING2").type("FIELD", "HelmName"); }, "HelmName", "Class", "HelmName", "Fleet"},
    };
    for (const Case& c : cases) {
        // The cases share one series, so scores and flag are reset each time; otherwise points
        // from the case before would satisfy the checks below.
        km::scoring::ClearScores();
        se::SeriesChanged = false;
        // With SFIELD and SFIELD2 blank the lists open on Fleet, which is where the Fleet values
        // expected above come from.
        ChangeSystem(system_, "", c.field2Before, "", "");
        Script s;
        s.window("WinScoreSeriesUI");
        c.choose(s);
        s.press("SCORE");
        EXPECT_EQ(ScoreSeriesUI(), 1) << c.what;
        const se::ScrRecord scr = Stored(system_);
        EXPECT_EQ(scr.FIELD, c.field) << c.what;
        EXPECT_EQ(scr.FIELD2, c.field2) << c.what;
        EXPECT_EQ(scr.SFIELD, c.sfield) << c.what;
        EXPECT_EQ(scr.SFIELD2, c.sfield2) << c.what;
        EXPECT_EQ(se::SER.serscoringhandle, system_);
        EXPECT_GT(ScoredResults(), 0) << c.what;
        EXPECT_TRUE(se::SeriesChanged);
    }
}

TEST_F(ScoreSeriesWindow, AnotherSystemIsLoadedWhenChosenAndBecomesTheSeriesSystem)
{
    const std::int32_t other = se::NewScoringSystem(0);
    // The new system is the current record right after it is added, so its name must be read
    // before anything selects another one.
    const std::string otherName = se::SCRQ.rec.NAME.str();
    ChangeSystem(other, "HelmName", "", "HelmName", "SailNo");
    // Makes the window open on the first system, whatever adding the second one did to the series.
    se::SER.serscoringhandle = system_;
    Script s;
    s.window("WinScoreSeriesUI").expect("SQ", "Appendix A").run([](Window& w) { EXPECT_EQ(w.value("GROUPING"), 1); });
    // The lists are filled from SFIELD and SFIELD2: SailNo appears though FIELD2 is blank.
    // GROUPING becomes 2 because FIELD is not blank.
    s.pick("SQ", otherName).expect("FIELD", "HelmName").expect("FIELD2", "SailNo").run([](Window& w) {
        EXPECT_EQ(w.value("GROUPING"), 2);
    });
    ExpectEnabled(s, true, false, false);
    // Switching back loads the first system again; nothing was stored meanwhile.
    s.pick("SQ", "Appendix A").expect("FIELD", "Fleet").run([](Window& w) { EXPECT_EQ(w.value("GROUPING"), 1); });
    s.pick("SQ", otherName).press("SCORE");
    EXPECT_EQ(ScoreSeriesUI(), 1);
    // Browsing between systems leaves no trace; the system showing when SCORE is pressed becomes
    // the series system.
    EXPECT_EQ(se::SER.serscoringhandle, other);
    EXPECT_TRUE(Stored(system_).SFIELD.empty());
    EXPECT_EQ(Stored(other).FIELD, "HelmName");
    EXPECT_GT(ScoredResults(), 0);
}

TEST_F(ScoreSeriesWindow, WithoutASystemChosenScoreBeepsAndTheWindowStays)
{
    // The beep count runs on across tests, so the check is on the difference, not on the total.
    const int beeps = platform::ui::BeepCount();
    Script s;
    // Rows count from 1, so selecting row 0 leaves the list with no system chosen.
    s.window("WinScoreSeriesUI").run([](Window& w) { w.select("SQ", 0); }).press("SCORE");
    s.run([beeps](Window& w) {
        EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
        EXPECT_FALSE(w.closed());
    });
    // The window is still open after the refused SCORE, so the script has to close it or
    // ScoreSeriesUI would not return.
    s.press("CANCEL");
    EXPECT_EQ(ScoreSeriesUI(), 0);
    EXPECT_EQ(ScoredResults(), 0);
}

} // namespace
} // namespace km::editing
