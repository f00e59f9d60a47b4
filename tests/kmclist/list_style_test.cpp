#include <gtest/gtest.h>

#include <filesystem>

#include "kmclist/list_page.h"
#include "kmclist/list_style.h"
#include "tests/kmclist/kmclist_fixture.h"

namespace kmclist {
namespace {

void WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

TEST(ListStyle, AStyleFileGivesTheRulesInsideItsStyleElement)
{
    km::test::TempDir program;
    std::filesystem::create_directory(program.file("styles"));
    // As the publishing styles are written: a comment, then the rules in a style element.
    WriteText(program.file("styles/Harbour.htm"), "<!-- the harbour style -->\r\n<style>\r\nbody { color: navy; }\r\n"
                                                  "td { padding: 2px; }\r\n</style>\r\n");
    EXPECT_EQ(StyleLines("Harbour", "", program.path(), false, "Arial"),
              (std::vector<std::string>{"body { color: navy; }", "td { padding: 2px; }"}));
    // The user's own styles folder comes first; a file of bare rules is taken whole.
    km::test::TempDir mine;
    WriteText(mine.file("Harbour.htm"), "h1 { color: red; }\n");
    EXPECT_EQ(StyleLines("Harbour", mine.path(), program.path(), false, "Arial"),
              (std::vector<std::string>{"h1 { color: red; }"}));
    // Overridden, missing or unnamed: the page's own lines.
    EXPECT_EQ(StyleLines("Harbour", mine.path(), program.path(), true, "Arial"), DefaultStyleLines());
    EXPECT_EQ(StyleLines("Nowhere", mine.path(), program.path(), false, "Arial"), DefaultStyleLines());
    EXPECT_EQ(StyleLines("", mine.path(), program.path(), false, "Arial"), DefaultStyleLines());
}

TEST(ListStyle, TheSeriesListFontTakesThePlaceOfItsVariable)
{
    km::test::TempDir program;
    std::filesystem::create_directory(program.file("styles"));
    WriteText(program.file("styles/Paper.htm"),
              "<style>\nbody { font-family: \"`view.fontface`\", Georgia, serif; }\n"
              "h1 { font-family: `view.fontface`; } h2 { font-family: `view.fontface`; }\n</style>\n");
    const struct {
        std::string face;
        std::vector<std::string> lines;
    } cases[] = {
        {"Book Antiqua",
         {"body { font-family: \"Book Antiqua\", Georgia, serif; }",
          "h1 { font-family: Book Antiqua; } h2 { font-family: Book Antiqua; }"}},
        // A face that names the variable itself is put in once, not again and again.
        {"`view.fontface`",
         {"body { font-family: \"`view.fontface`\", Georgia, serif; }",
          "h1 { font-family: `view.fontface`; } h2 { font-family: `view.fontface`; }"}},
        {"", {"body { font-family: \"\", Georgia, serif; }", "h1 { font-family: ; } h2 { font-family: ; }"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StyleLines("Paper", "", program.path(), false, c.face), c.lines) << c.face;
    }
}

} // namespace
} // namespace kmclist
