// The golden-file compare that the document tests, KMCList's tests and publish-series share.

#include "tools/headless/golden.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/fixtures.h"

namespace km::test {
namespace {

using ::testing::HasSubstr;
using Outcome = GoldenCompare::Outcome;

// Each test starts without KM_UPDATE_GOLDEN (a developer's update run included) and leaves the
// environment as it found it.
class GoldenCompareTest : public ::testing::Test {
protected:
    // getenv returns a pointer into the environment, which unsetenv may invalidate, so the value
    // is copied into saved_ before the variable is removed.
    GoldenCompareTest()
    {
        if (const char* value = std::getenv("KM_UPDATE_GOLDEN")) {
            saved_ = value;
        }
        ::unsetenv("KM_UPDATE_GOLDEN");
    }
    ~GoldenCompareTest() override
    {
        // Runs after a failed expectation too, so a value set through Update does not reach the
        // next test in this process.
        if (saved_) {
            ::setenv("KM_UPDATE_GOLDEN", saved_->c_str(), 1);
        } else {
            ::unsetenv("KM_UPDATE_GOLDEN");
        }
    }
    static void Update(const char* value) { ::setenv("KM_UPDATE_GOLDEN", value, 1); }
    static void NoUpdate() { ::unsetenv("KM_UPDATE_GOLDEN"); }

    TempDir dir;

private:
    // Holds nothing when the variable was not set at all, which differs from being set to an empty
    // value.
    std::optional<std::string> saved_;
};

TEST_F(GoldenCompareTest, NamesTheFirstLineThatDiffersWithBothVersions)
{
    km::test::WriteBytes(dir.file("page.htm"), "<p>\nsame\nold line\nlast\n");
    const GoldenCompare compare = CompareWithGolden("<p>\nsame\nnew line\nlast\n", dir.file("page.htm"));
    EXPECT_EQ(compare.outcome, Outcome::Differs);
    EXPECT_THAT(compare.report, HasSubstr("line 3 differs"));
    EXPECT_THAT(compare.report, HasSubstr("golden: old line"));
    EXPECT_THAT(compare.report, HasSubstr("made:   new line"));
}

// The golden file ends in a line feed. The same text without one, or with a carriage return before
// it, has to differ, so a compare that splits both sides into lines and drops their ends would
// fail here.
TEST_F(GoldenCompareTest, TellsBytesThatDifferOnlyInTheirLastLineEnd)
{
    km::test::WriteBytes(dir.file("doc.xml"), "<a/>\n");
    EXPECT_EQ(CompareWithGolden("<a/>", dir.file("doc.xml")).outcome, Outcome::Differs);
    EXPECT_EQ(CompareWithGolden("<a/>\r\n", dir.file("doc.xml")).outcome, Outcome::Differs);
    EXPECT_TRUE(CompareWithGolden("<a/>\n", dir.file("doc.xml")).same());
}

TEST_F(GoldenCompareTest, AMissingGoldenFileIsUnreadableNeverTheSame)
{
    // The made bytes are empty on purpose: a compare that read a missing file as empty text would
    // call the two equal.
    const GoldenCompare compare = CompareWithGolden("", dir.file("none.xml"));
    EXPECT_EQ(compare.outcome, Outcome::Unreadable);
    EXPECT_THAT(compare.report, HasSubstr(dir.file("none.xml")));
}

TEST_F(GoldenCompareTest, UpdateWritesTheGoldenFileAndItsFolderOnlyWhenAskedWithOne)
{
    const std::string path = dir.file("new/folder/doc.xml");
    // Setting the variable is not enough: with "0" nothing is written, so the golden file is still
    // missing and the outcome is Unreadable.
    Update("0");
    EXPECT_EQ(CompareWithGolden("bytes\n", path).outcome, Outcome::Unreadable);
    Update("1");
    EXPECT_TRUE(CompareWithGolden("bytes\n", path).same());
    // The last compare must run without the variable, so that it is an ordinary compare against
    // the file just written.
    NoUpdate();
    EXPECT_EQ(ReadBytes(path), "bytes\n");
    EXPECT_EQ(CompareWithGolden("other\n", path).outcome, Outcome::Differs);
}

} // namespace
} // namespace km::test
