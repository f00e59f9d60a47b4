// The template, style and effect lists, read from a program folder and a user folder made for each
// test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/publishing/template_lists.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_book.h"
#include "tests/support/script.h"

namespace km::publishing {
namespace {

namespace sv = km::services;

// Each test writes small files below a temporary folder, calls a Load function and compares the
// global table it fills, flattened to one string per row so that a mismatch prints readably. The
// loaders take their folders from process-wide state: the program folder set here, and the user
// paths in sv::Options, which a test sets before it loads. Order matters for lines fetched by
// name: LoadStyles or LoadScriptNames fills the list of names and paths first, then LoadStyleLines
// or LoadScriptLines looks the name up in it. Several tests also compare the log, which shows the
// order of the folders and how many entries each one gave.
class PublishingFolders : public ::testing::Test {
protected:
    void SetUp() override { sv::SetProgramFolder(dir_.file("program")); }
    // The program folder is global and would otherwise still name this test's folder after the
    // fixture is gone.
    void TearDown() override { sv::SetProgramFolder(""); }

    // Writes a file below the test's folder, making its folders.
    void Write(const std::string& relative, const std::string& text = "")
    {
        const std::string path = dir_.file(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps \r\n and \n exactly as the test wrote them, which the line-ending
        // cases rely on. The temporary stream closes at the end of the statement, so a loader
        // called next reads the whole text.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Folder(const std::string& relative) const { return dir_.file(relative); }

    // Gives file name|TEXT|MSG|RANK|flags, where the flags are DISABLED, SEPBEFORE and SEPAFTER
    // run together: "021" means enabled, 2 before, 1 after. The folder is dropped, so tests that
    // care which folder won check FILEPATH as well.
    static std::vector<std::string> TemplateRows()
    {
        std::vector<std::string> rows;
        for (const auto& r : TEMPLATENAMEQ.rows) {
            rows.push_back(sv::FileNameOf("", r.FILEPATH) + "|" + r.TEXT + "|" + r.MSG + "|" + sv::NumberText(r.RANK) +
                           "|" + std::to_string(r.DISABLED) + std::to_string(r.SEPBEFORE) + std::to_string(r.SEPAFTER));
        }
        return rows;
    }
    static std::vector<std::string> NameRows(const NamedFileTable& list)
    {
        std::vector<std::string> rows;
        for (const auto& r : list.rows) {
            rows.push_back(r.STR + "|" + r.PATH);
        }
        return rows;
    }
    static std::vector<std::string> Lines(const FileLineTable& list)
    {
        std::vector<std::string> rows;
        for (const auto& r : list.rows) {
            rows.push_back(r.STR);
        }
        return rows;
    }

    km::test::TempDir dir_;
};

// ---- Templates -------------------------------------------------------------------------------

TEST_F(PublishingFolders, HeaderLinesSetTheMenuRowAndEndAtTemplateEnd)
{
    // The header lines vary on purpose: inside an HTML comment, indented, and with both line
    // endings. The setdisabled line stands after template.end, so DISABLED stays 0.
    Write("program/templates/Results.htm", "<!-- `template.setmenutext('Results sheet') -->\r\n"
                                           "  `template.setmenumsg('Publish the results')\n"
                                           "`template.setmenurank(3.5)\n"
                                           "`template.setsepafter(1)\n"
                                           "`template.setsepbefore(2)\n"
                                           "`template.end\n"
                                           "`template.setdisabled(1)\n"
                                           "<html>\n");
    Write("program/templates/Plain.htm", "<html>`html.resultswiz</html>\n");
    // An unquoted text gives an empty TEXT, while MSG, which has no line here, falls back to the
    // file name. The rank x reads as 0 rather than the default position 1; Odd.htm would come
    // first either way.
    Write("program/templates/Odd.htm", "`template.setmenutext(Results)\n`template.setmenurank(x)\n");
    LoadTemplates();
    // Default rank = position in the folder's listing (by name: Odd, Plain, Results).
    EXPECT_EQ(TemplateRows(), (std::vector<std::string>{"Odd.htm||Odd.htm|0|000", "Plain.htm|Plain.htm|Plain.htm|2|000",
                                                        "Results.htm|Results sheet|Publish the results|3.5|021"}));
    EXPECT_EQ(TEMPLATENAMEQ.rows[2].FILEPATH, Folder("program/templates/Results.htm"));
    EXPECT_EQ(km::test::LogRows(), km::test::LogRowsOf({"Loaded 3 templates from " + Folder("program/templates")}));
}

// Switch values far beyond a whole number's range still read as on; huge ranks sort last.
TEST_F(PublishingFolders, HugeHeaderNumbersAreHeldInRange)
{
    Write("program/templates/Big.htm", "`template.setsepafter(99999999999999999999999)\n"
                                       "`template.setsepbefore(-99999999999999999999999)\n"
                                       "`template.setmenurank(1e300)\n");
    Write("program/templates/Small.htm", "`template.setmenurank(2)\n");
    LoadTemplates();
    // Stops the test here if a row is missing, since the lines below index rows[1].
    ASSERT_EQ(TEMPLATENAMEQ.records(), 2u);
    // By position Big.htm would have rank 1 and come before Small.htm with 2; its own rank of
    // 1e300 moves it to the end.
    EXPECT_EQ(TEMPLATENAMEQ.rows[1].TEXT, "Big.htm");
    EXPECT_EQ(TEMPLATENAMEQ.rows[1].SEPAFTER, 2147483647);
    EXPECT_EQ(TEMPLATENAMEQ.rows[1].SEPBEFORE, -2147483648L);
}

TEST_F(PublishingFolders, UserTemplatesOverrideTheProgramsByNameAndShareTheRankScale)
{
    Write("user/Results.htm", "`template.setmenurank(2)\n`template.setmenutext('Mine')\n");
    Write("program/templates/A first.htm");
    // Differs from the user's Results.htm only in case, so it is left out of both the list and the
    // program folder's count of 2.
    Write("program/templates/results.HTM");
    Write("program/templates/Standings.htm", "`template.setmenurank(0.5)\n");
    sv::Options.MyTemplatesPath = Folder("user");
    LoadTemplates();
    // Default ranks count from 1 again in each folder: A first.htm gets 1 although the user folder
    // was read before it. The rows of both folders are then sorted together, giving 0.5, 1, 2.
    EXPECT_EQ(TemplateRows(), (std::vector<std::string>{"Standings.htm|Standings.htm|Standings.htm|0.5|000",
                                                        "A first.htm|A first.htm|A first.htm|1|000",
                                                        "Results.htm|Mine|Results.htm|2|000"}));
    EXPECT_EQ(TEMPLATENAMEQ.rows[2].FILEPATH, Folder("user/Results.htm"));
    EXPECT_EQ(km::test::LogRows(), km::test::LogRowsOf({"Loaded 1 templates from " + Folder("user"),
                                                        "Loaded 2 templates from " + Folder("program/templates")}));
}

TEST_F(PublishingFolders, HiddenTemplatesFollowTheirInterfaceSwitches)
{
    for (const char* name : {"Flight assignments.htm", "nat RESULTS.htm", "Nat standings.htm", "Results.htm"}) {
        Write(std::string("program/templates/") + name);
    }
    // Reloads on every call, so each expectation below shows the switches as they stand at that
    // moment. The switches add up, because none is turned off again.
    const auto names = [] {
        LoadTemplates();
        std::vector<std::string> listed;
        for (const auto& r : TEMPLATENAMEQ.rows) {
            listed.push_back(r.TEXT);
        }
        return listed;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Results.htm"}));
    km::series::UIQ.rec.APPLE = 1;
    EXPECT_EQ(names(), (std::vector<std::string>{"Flight assignments.htm", "Results.htm"}));
    km::series::UIQ.rec.NATPUB = 1;
    // Capitals sort before small letters in the listing, so "nat RESULTS.htm" comes last, yet it
    // is matched as a hidden name whatever its case.
    EXPECT_EQ(names(), (std::vector<std::string>{"Flight assignments.htm", "Nat standings.htm", "Results.htm",
                                                 "nat RESULTS.htm"}));
    // LITE wins over the other two switches, which are both still 1.
    km::series::UIQ.rec.LITE = 1;
    EXPECT_EQ(names(), (std::vector<std::string>{"Results.htm"}));
}

TEST_F(PublishingFolders, ATemplateThatCannotBeOpenedEndsItsFoldersListing)
{
    Write("program/templates/A.htm");
    Write("program/templates/B.htm");
    Write("program/templates/C.htm");
    std::filesystem::permissions(Folder("program/templates/B.htm"), std::filesystem::perms::none);
    // Removing the permissions does not stop an account such as root from reading the file, so the
    // case cannot be set up there.
    if (std::ifstream(Folder("program/templates/B.htm")).good()) {
        GTEST_SKIP() << "running with rights that read any file";
    }
    LoadTemplates();
    // C.htm is readable but comes after B.htm, so it is not reached; A.htm, read before the
    // failure, stays listed.
    ASSERT_EQ(TEMPLATENAMEQ.records(), 1u);
    EXPECT_EQ(TEMPLATENAMEQ.rows[0].TEXT, "A.htm");
}

TEST_F(PublishingFolders, MissingFoldersListNothingAndLogZero)
{
    sv::Options.MyTemplatesPath = Folder("nowhere");
    LoadTemplates();
    LoadStyles();
    EXPECT_EQ(TEMPLATENAMEQ.records(), 0u);
    EXPECT_EQ(STYLENAMEQ.records(), 0u);
    // A missing folder still gets its line with a count of 0. Styles have one line only, because
    // no user path is set for them.
    EXPECT_EQ(km::test::LogRows(), km::test::LogRowsOf({"Loaded 0 templates from " + Folder("nowhere"),
                                                        "Loaded 0 templates from " + Folder("program/templates"),
                                                        "Loaded 0 styles from " + Folder("program/styles")}));
}

// ---- Styles and effects ----------------------------------------------------------------------

TEST_F(PublishingFolders, StylesOfTheUserComeFirstByNameAndAreSortedWithCase)
{
    Write("user/Blue.htm");
    // Needs a file system that tells case apart; elsewhere this would overwrite Blue.htm and the
    // count of 3 would fail.
    Write("user/blue.htm");
    Write("user/default.htm");
    Write("program/styles/Default.htm");
    Write("program/styles/Clean.htm");
    Write("program/styles/notes.txt");
    sv::Options.MyStylesPath = Folder("user");
    LoadStyles();
    // Both Blue and blue stay, as they come from the same folder, while the program's Default
    // gives way to the user's default. The sort is by character code, so Clean stands before blue,
    // and notes.txt is not taken as a style.
    EXPECT_EQ(
        NameRows(STYLENAMEQ),
        (std::vector<std::string>{"Blue|" + Folder("user/Blue.htm"), "Clean|" + Folder("program/styles/Clean.htm"),
                                  "blue|" + Folder("user/blue.htm"), "default|" + Folder("user/default.htm")}));
    EXPECT_EQ(km::test::LogRows(), km::test::LogRowsOf({"Loaded 3 styles from " + Folder("user"),
                                                        "Loaded 1 styles from " + Folder("program/styles")}));
}

TEST_F(PublishingFolders, StyleLinesLoadByNameWithoutRegardToCase)
{
    Write("program/styles/Clean.htm", "<style>\r\n\ttd { color: red; }  \r\n</style>");
    LoadStyles();
    LoadStyleLines("CLEAN");
    // Rows lose the white space at both ends, including the \r, and the last line counts although
    // no line break follows it.
    EXPECT_EQ(Lines(STYLEQ), (std::vector<std::string>{"<style>", "td { color: red; }", "</style>"}));
    // The first pass starts with the rows of Clean still loaded, so it shows that a name without a
    // match empties the list instead of leaving the old lines.
    for (const char* name : {"", "  ", "Other"}) {
        LoadStyleLines(name);
        EXPECT_TRUE(STYLEQ.rows.empty()) << name;
    }
}

TEST_F(PublishingFolders, TheLibraryListIsTheUsersElseTheProgramsWithoutAMessage)
{
    Write("program/javascript/libraries.txt", "<script src=\"program.js\"></script>\n");
    // A blank name selects libraries.txt, and no LoadScriptNames call is needed for it.
    LoadScriptLines("");
    EXPECT_EQ(Lines(SCRIPTQ), (std::vector<std::string>{"<script src=\"program.js\"></script>"}));
    sv::Options.MyScriptsPath = Folder("user");
    LoadScriptLines(""); // the user folder has none
    EXPECT_EQ(Lines(SCRIPTQ), (std::vector<std::string>{"<script src=\"program.js\"></script>"}));
    Write("user/libraries.txt", "user line\n");
    LoadScriptLines(" ");
    // The user's file replaces the program's list; the two are not joined.
    EXPECT_EQ(Lines(SCRIPTQ), (std::vector<std::string>{"user line"}));
}

TEST_F(PublishingFolders, EffectScriptsLoadByNameAndAMissingOneIsReported)
{
    Write("program/javascript/highlight.js", "// rows\nvar x = 1;\n");
    Write("program/javascript/gone.js");
    LoadScriptNames();
    EXPECT_EQ(NameRows(SCRIPTNAMEQ),
              (std::vector<std::string>{"gone|" + Folder("program/javascript/gone.js"),
                                        "highlight|" + Folder("program/javascript/highlight.js")}));
    LoadScriptLines("Highlight");
    EXPECT_EQ(Lines(SCRIPTQ), (std::vector<std::string>{"// rows", "var x = 1;"}));

    // The file goes after the names were loaded, so "gone" is still listed with a path that no
    // longer opens. That is the case that raises the message.
    std::filesystem::remove(Folder("program/javascript/gone.js"));
    platform::ui::Script s;
    // The answer must be set up before the load, because the message appears during that call.
    km::test::AnswerMyMessage(s, Folder("program/javascript/gone.js") + " Not Found!");
    LoadScriptLines("gone");
    EXPECT_TRUE(SCRIPTQ.rows.empty());
    LoadScriptLines("unknown"); // not listed: nothing, and no message
    EXPECT_TRUE(SCRIPTQ.rows.empty());
}

} // namespace
} // namespace km::publishing
