// The page's lines in one text: each line reads back as added, and putting lines in or taking one
// out keeps every other line and the text whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/publishing/page_lines.h"

namespace {

using km::publishing::PageLines;

PageLines LinesOf(const std::vector<std::string>& texts)
{
    PageLines lines;
    for (const std::string& text : texts) {
        lines.add(text);
    }
    return lines;
}

std::vector<std::string> Texts(const PageLines& lines)
{
    std::vector<std::string> texts;
    for (const std::string_view line : lines) {
        texts.emplace_back(line);
    }
    return texts;
}

TEST(PageLines, LinesReadBackAsAddedEmptyOnesAndInnerLineFeedsIncluded)
{
    const std::vector<std::string> texts = {"<table>", "", "a\nb", "  ", "</table>"};
    const PageLines lines = LinesOf(texts);
    EXPECT_EQ(lines.records(), texts.size());
    EXPECT_EQ(Texts(lines), texts);
    EXPECT_EQ(lines[2], "a\nb");
    EXPECT_EQ(lines.front(), "<table>");
    EXPECT_EQ(lines.back(), "</table>");
    EXPECT_EQ(lines.text(), "<table>\n\na\nb\n  \n</table>\n");
}

TEST(PageLines, InsertPutsTheBlockBeforeTheLineAndKeepsTheOthers)
{
    struct Case {
        std::size_t at;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {"x", "y", "one", "two", "three"}},
        {1, {"one", "x", "y", "two", "three"}},
        {3, {"one", "two", "three", "x", "y"}},
        {9, {"one", "two", "three", "x", "y"}},
    };
    for (const Case& c : cases) {
        PageLines lines = LinesOf({"one", "two", "three"});
        lines.insert(c.at, LinesOf({"x", "y"}));
        EXPECT_EQ(Texts(lines), c.expected) << "at " << c.at;
        lines.add("four");
        EXPECT_EQ(lines.back(), "four") << "at " << c.at;
    }
}

TEST(PageLines, RemoveTakesOneLineOutAndNothingPastTheEnd)
{
    PageLines lines = LinesOf({"one", "two", "three"});
    lines.remove(1);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"one", "three"}));
    lines.remove(2);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"one", "three"}));
    lines.remove(1);
    lines.remove(0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.text(), "");
    lines.reserve(10);
    lines.add("again");
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"again"}));
}

// The room is made ahead of the lines: lines past the first room, a copy, a moved page and a
// cleared one each hold their own lines, and a line longer than the room so far fits whole.
TEST(PageLines, GrowingCopyingAndMovingKeepEveryLine)
{
    std::vector<std::string> texts;
    PageLines lines;
    lines.add("");
    texts.emplace_back();
    for (int i = 0; i < 2000; ++i) {
        texts.push_back("<td>" + std::to_string(i) + "</td>");
        lines.add(texts.back());
    }
    texts.emplace_back(10000, 'x');
    lines.add(texts.back());
    EXPECT_EQ(Texts(lines), texts);

    PageLines copy = lines;
    copy.add("copy");
    EXPECT_EQ(lines.records(), texts.size());
    EXPECT_EQ(copy.back(), "copy");
    PageLines assigned;
    assigned.add("old");
    assigned = lines;
    EXPECT_EQ(Texts(assigned), texts);

    PageLines moved = std::move(copy);
    EXPECT_EQ(moved.records(), texts.size() + 1);
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved page is left empty
    EXPECT_EQ(copy.text(), "");
    copy.add("again");
    EXPECT_EQ(copy.text(), "again\n");

    lines.clear();
    EXPECT_EQ(lines.text(), "");
    lines.add("after");
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"after"}));
    EXPECT_EQ(Texts(assigned), texts);
}

} // namespace
