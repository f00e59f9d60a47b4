/*
 * Checks how a list's format string is split into columns, each with its width, alignment, tree
 * flag, heading and picture, and how many columns come out when the string holds a single column
 * or a bracketed group.
 */
#include "platform/ui/window_impl.h"

#include <gtest/gtest.h>

using platform::ui::ListColumn;
using platform::ui::ParseListFormat;

TEST(ListFormat, ColumnsWithWidthsAlignmentTreeHeadingsAndPictures)
{
    const auto columns = ParseListFormat("131L(2)|MT@s255@102R(2)M~Value~C(0)@n10.2@");
    ASSERT_EQ(columns.size(), 2U);
    EXPECT_EQ(columns[0].width, 131);
    EXPECT_EQ(columns[0].align, 'L');
    EXPECT_TRUE(columns[0].tree);
    EXPECT_EQ(columns[0].picture, "s255");
    EXPECT_EQ(columns[1].width, 102);
    EXPECT_EQ(columns[1].align, 'R'); // the heading's own alignment does not change the column's
    EXPECT_EQ(columns[1].heading, "Value");
    EXPECT_FALSE(columns[1].tree);
    EXPECT_EQ(columns[1].picture, "n10.2");
}

TEST(ListFormat, SingleColumnStylesGroupsAndColumnsWithoutPicture)
{
    const auto one = ParseListFormat("800L(1)M@s200@");
    ASSERT_EQ(one.size(), 1U);
    EXPECT_EQ(one[0].width, 800);

    // The group's own heading adds no column: 40L and 30L inside the brackets and 40L after them
    // make 3, so grouped[2] is the column that follows the group.
    const auto grouped = ParseListFormat("[40L(2)Y~A~@s4@30L~B~@s3@]~Group~40L");
    ASSERT_EQ(grouped.size(), 3U);
    EXPECT_TRUE(grouped[0].styled);
    EXPECT_EQ(grouped[1].heading, "B");
    EXPECT_EQ(grouped[2].width, 40);
    EXPECT_TRUE(ParseListFormat("").empty());
}
