// The workbook exchange's own arithmetic: rating conversion, sort keys, the ratings read back and
// the workbook's name.
#include "kmhelper/workbook_exchange.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

TEST(WorkbookExchange, RatingsConvertToTimeCorrectionFactorsByTheirSize)
{
    struct Case {
        const char* rating;
        const char* factor;
        const char* system;
    };
    const Case cases[] = {{"1100", "0.909", "PY"},
                          {"95", "1.053", "VY"},
                          {"0.95", "0.95", "TCF"},
                          {"400", "0.250", "VY"},
                          {"40", "40", "TCF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        std::string system;
        EXPECT_EQ(CONVERTT(c.rating, system), c.factor);
        EXPECT_EQ(system, c.system);
    }
}

TEST(WorkbookExchange, RatingsReadBackAreWrittenAsTheirSystemWritesThem)
{
    struct Case {
        double value;
        const char* system;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {0.909, "PY", "1100"},   {1100, "PY", "1100"},      {1.0527, "VY", "95.0"}, {0.9876, "TCF", "0.988"},
        {312.4, "TCF", "312"},   {150, "PY", std::nullopt}, // a Portsmouth number cannot be 150: nothing is sent
        {0, "PY", std::nullopt}, {0, "VY", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + c.system);
        EXPECT_EQ(RatingFromSheet(c.value, c.system), c.text);
    }
}

TEST(WorkbookExchange, SortKeysPutNumbersInOrderThenTexts)
{
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"", ""},        {"12A", "0000012A"}, {"0003600", "0003600"}, {"9999999", "9999999"}, {"12.5", "0000012500"},
        {" DNF ", "DNF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CVTIFNUM(c.text), c.key);
    }
    // A boat without a time (its corrected time 9999999) sorts after every timed one.
    EXPECT_LT(CVTIFNUM("0004800"), CVTIFNUM("9999999"));
}

TEST(WorkbookExchange, TheWorkbookBesideTheSeriesNeverTakesTheNameOfOneThatIsThere)
{
    km::test::TempDir dir;
    EXPECT_EQ(WorkbookPathFor(dir.file("club.blw")), dir.file("club.xls"));
    std::ofstream(dir.file("club.xls")) << "mine";
    EXPECT_EQ(WorkbookPathFor(dir.file("club.blw")), dir.file("club (2).xls"));
    std::ofstream(dir.file("club (2).xls")) << "mine too";
    EXPECT_EQ(WorkbookPathFor(dir.file("club.blw")), dir.file("club (3).xls"));
}

} // namespace
} // namespace kmhelper
