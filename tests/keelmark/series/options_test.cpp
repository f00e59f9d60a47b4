/*
 * Checks the series options: a fixed list of definitions, each with a key that leads to one
 * variable in the global SER. Options are found by key, then written and read as text whatever the
 * type of the variable. The rest covers the life of those values: defaults fill what is unset, and
 * clearing must remove the old values before the next series gets its defaults. SeriesChanged is
 * watched along the way, because filling defaults may or may not mark the series as changed.
 */
#include "keelmark/series/options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::SeriesTest;

TEST(SeriesOptionList, HoldsTheOptionsInFileOrder)
{
    // Positions are part of the contract, as the list is in file order. An option put in the
    // middle shifts those behind it, and these sampled positions then fail.
    const auto defs = SeriesOptionDefs();
    ASSERT_EQ(defs.size(), 106u);
    EXPECT_EQ(defs[0].key, "sersmtptext");
    EXPECT_EQ(defs[4].key, "serversion");
    EXPECT_EQ(defs[58].key, "sereventeid");
    EXPECT_EQ(defs[96].key, "serscoringhandle");
    EXPECT_EQ(defs[105].key, "serelapsedview");
    int multiLine = 0;
    for (const auto& d : defs) {
        EXPECT_EQ(d.key.substr(0, 3), "ser");
        multiLine += d.multiLine ? 1 : 0;
    }
    EXPECT_EQ(multiLine, 4);
}

TEST_F(SeriesTest, OptionsAreFoundByKeyAndReachTheirVariables)
{
    // The lookup ignores case and trailing blanks. A leading blank counts, so " serevent" at the
    // end of this test finds nothing.
    const OptionDef* event = FindSeriesOption("SerEvent  ");
    ASSERT_NE(event, nullptr);
    SetSeriesOption(*event, "Spring Series");
    EXPECT_EQ(SER.serevent, "Spring Series");
    EXPECT_EQ(GetSeriesOption(*event), "Spring Series");

    const OptionDef* width = FindSeriesOption("serpropbarwidth");
    ASSERT_NE(width, nullptr);
    // The variable is a whole number and the fraction is cut, not rounded: 150.7 becomes 150, not
    // 151.
    SetSeriesOption(*width, "150.7");
    EXPECT_EQ(SER.serpropbarwidth, 150);
    EXPECT_EQ(GetSeriesOption(*width), "150");

    const OptionDef* version = FindSeriesOption("serversion");
    SetSeriesOption(*version, std::string(30, '9'));
    EXPECT_EQ(SER.serversion.size(), 20u); // cut at the option's width

    // An unknown key gives a null pointer, so a caller has to test the result before using it.
    EXPECT_EQ(FindSeriesOption("serfleet"), nullptr);
    EXPECT_EQ(FindSeriesOption(" serevent"), nullptr);
}

TEST_F(SeriesTest, ANewSeriesGetsTheDefaults)
{
    FillSeriesOptionDefaults();
    EXPECT_EQ(SER.serpubincluderaces, 2);
    EXPECT_EQ(SER.serpubincluderaces2, 2);
    EXPECT_EQ(SER.serpropbarwidth, 120);
    EXPECT_EQ(SER.serpubflightrace, 1);
    EXPECT_EQ(SER.serlistface, "Arial");
    EXPECT_EQ(SER.serlistsize, 10);
    EXPECT_EQ(SER.serentrytitle, "Competitor List");
    EXPECT_EQ(SER.serentrycolumns, "Extra Col 1,Extra Col 2");
    EXPECT_EQ(SER.serpoponoffcolumns.str(), " Race, Sign On, Sign Off");
    EXPECT_EQ(SER.serdecaltrows, 25);
    EXPECT_EQ(SER.serdatespec, "d-m-y");
    EXPECT_EQ(SER.serversion, kProgramVersion);
    EXPECT_EQ(SER.serisafpub, 1);
    EXPECT_NE(SER.serisaflink.str().find("/bio.asp?ID=*"), std::string::npos);
    EXPECT_NE(SER.serflagslink.str().find("/flags/small/*.jpg"), std::string::npos);
    EXPECT_EQ(SER.serflagspub, 0);
    EXPECT_EQ(SER.serelapsedview, 0);
    // The stored 0 stays as it is; only ElapsedViewMode turns it into view 1.
    EXPECT_EQ(ElapsedViewMode(), 1);
    EXPECT_TRUE(SER.sereventeid.empty()); // no unique number given
    EXPECT_FALSE(SeriesChanged);
}

TEST_F(SeriesTest, DefaultsComeFromTheRememberedSettingsAndTheSystem)
{
    // The map compares keys by exact case, so the remembered values are found only if the filler
    // asks with this spelling, SerEntryTitle and not serentrytitle. std::less<> lets find take the
    // string_view directly.
    const std::map<std::string, std::string, std::less<>> remembered = {
        {"SerEntryTitle", "Entries"}, {"SerDecRetRows", "30"}, {"SerListFace", "Verdana"}};
    OptionDefaultSources sources;
    // The filler passes its built-in default as the fallback. SerListSize is not remembered here,
    // so serlistsize still ends at 10.
    sources.remember = [&](std::string_view key, std::string_view fallback) {
        const auto it = remembered.find(key);
        return it != remembered.end() ? it->second : std::string(fallback);
    };
    sources.dateSpec = [] { return std::string("m/d/y"); };
    sources.uniqueId = [] { return std::string("20261214123"); };
    FillSeriesOptionDefaults(sources);
    EXPECT_EQ(SER.serentrytitle, "Entries");
    EXPECT_EQ(SER.serdecretrows, 30);
    EXPECT_EQ(SER.serlistface, "Verdana");
    EXPECT_EQ(SER.serlistsize, 10);
    EXPECT_EQ(SER.serdatespec, "m/d/y");
    // The event ID is the text "kms" followed by the unique number.
    EXPECT_EQ(SER.sereventeid, "kms20261214123");
    // Making a new event ID goes with marking the series changed. The flag stays false in the
    // tests beside this one, where no number is given or an ID is already there.
    EXPECT_TRUE(SeriesChanged);
}

TEST_F(SeriesTest, DefaultsFillOnlyWhatIsUnset)
{
    // A value already set is kept if it is valid. The two out of range are corrected: width 12 is
    // raised to 30, and flight choice -4 becomes 1.
    SER.serpubincluderaces = 1;
    SER.serpropbarwidth = 12;
    SER.serpubflightrace = -4;
    SER.serentrytitle = "Mine";
    SER.serisaflink = "https://example.org/*";
    SER.sereventeid = "kms1";
    FillSeriesOptionDefaults({.remember = {}, .dateSpec = {}, .uniqueId = [] { return std::string("2"); }});
    EXPECT_EQ(SER.serpubincluderaces, 1);
    EXPECT_EQ(SER.serpubincluderaces2, 1); // follows the summary table's choice
    EXPECT_EQ(SER.serpropbarwidth, 30);
    EXPECT_EQ(SER.serpubflightrace, 1);
    EXPECT_EQ(SER.serentrytitle, "Mine");
    EXPECT_EQ(SER.serisafpub, 0); // the link was not defaulted
    EXPECT_EQ(SER.sereventeid, "kms1");
    EXPECT_FALSE(SeriesChanged);
}

TEST_F(SeriesTest, ElapsedViewOutsideItsRangeShowsFinishes)
{
    // The valid views are 1 to 13. The values just outside, 0 and 14, and a negative one all fall
    // back to 1.
    for (std::int32_t v : {0, 14, -1}) {
        SER.serelapsedview = v;
        EXPECT_EQ(ElapsedViewMode(), 1) << v;
    }
    SER.serelapsedview = 13;
    EXPECT_EQ(ElapsedViewMode(), 13);
}

TEST_F(SeriesTest, ClearingTheOptionsLeavesNothingOfTheLastSeries)
{
    // Every option gets a value that is neither blank nor zero, so one that clearing forgets still
    // reads as 7 and is named in the failure message.
    for (const auto& option : SeriesOptionDefs()) {
        SetSeriesOption(option, "7");
    }
    SER.sereventeid = "kms123";
    ClearSeriesOptions();
    for (const auto& option : SeriesOptionDefs()) {
        // The version is the exception: clearing sets it to the running program's version instead
        // of emptying it.
        if (option.key == "serversion") {
            EXPECT_EQ(GetSeriesOption(option), kProgramVersion);
        } else {
            const std::string value = GetSeriesOption(option);
            EXPECT_TRUE(value.empty() || value == "0") << option.key << "=" << value;
        }
    }
    // Defaults keep an event ID that is already set. Had clearing left kms123 behind, two series
    // would share one ID.
    FillSeriesOptionDefaults({.remember = {}, .dateSpec = {}, .uniqueId = [] { return std::string("999"); }});
    EXPECT_EQ(SER.sereventeid, "kms999"); // the next series gets its own event ID
}

TEST_F(SeriesTest, ClosingASeriesClearsItsOptionsPrizesAndSetAsideColumns)
{
    SER.sereventeid = "kms42";
    SER.serevent = "Autumn";
    SER.serlistface = "Verdana";
    SER.serhidefields = 1;
    // One row in each queue shows which ones closing empties: SERPRIZEQ and KOLQ end at 0, while
    // COLQ keeps its row.
    SERPRIZEQ.add();
    KOLQ.add();
    COLQ.add();
    ClearSeriesGlobals();
    EXPECT_TRUE(SER.sereventeid.empty());
    EXPECT_TRUE(SER.serevent.empty());
    EXPECT_TRUE(SER.serlistface.empty());
    EXPECT_EQ(SER.serhidefields, 0);
    EXPECT_EQ(SERPRIZEQ.records(), 0);
    EXPECT_EQ(KOLQ.records(), 0);
    EXPECT_EQ(COLQ.records(), 1); // rebuilt by the next series' defaults
}

TEST_F(SeriesTest, TheHtmlHelpersReadTheSeriesLinkPatterns)
{
    // The star in the pattern is replaced by the code passed in. The helper is given only that
    // code, so the pattern must reach it from SER.
    SER.serflagslink = "https://flags.example/*.png";
    EXPECT_EQ(km::services::FlagImageUrl("NED"), "https://flags.example/NED.png");
}

} // namespace
} // namespace km::series
