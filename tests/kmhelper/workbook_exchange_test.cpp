// The workbook exchange's own arithmetic: rating conversion, sort keys, the ratings read back and
// the workbook's name.
#include "kmhelper/workbook_exchange.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "kmhelper/workbook_copies.h"
#include "tests/kmhelper/fake_calc.h"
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

// In a folder that others share, a link may lie under the copy's name, leading where nothing is
// yet (a file of the user's that a copy through the link would make). Its name is taken, and a copy
// made under a name taken meanwhile fails with nothing written anywhere.
TEST(WorkbookExchange, TheCopyBesideTheSeriesIsANewFileNeverMadeThroughALink)
{
    km::test::TempDir dir;
    std::filesystem::create_directories(dir.file("home"));
    std::ofstream(dir.file("template.xls")) << "template";
    std::filesystem::create_symlink(dir.file("home/planted"), dir.file("club.xls"));
    EXPECT_EQ(WorkbookPathFor(dir.file("club.blw")), dir.file("club (2).xls"));
    EXPECT_FALSE(MakeWorkbookCopy(dir.file("template.xls"), dir.file("club.xls")));
    std::ofstream(dir.file("taken.xls")) << "mine";
    EXPECT_FALSE(MakeWorkbookCopy(dir.file("template.xls"), dir.file("taken.xls")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("home/planted")));
    EXPECT_EQ(km::test::ReadBytes(dir.file("taken.xls")), "mine");
    ASSERT_TRUE(MakeWorkbookCopy(dir.file("template.xls"), dir.file("club (2).xls")));
    EXPECT_EQ(km::test::ReadBytes(dir.file("club (2).xls")), "template");
}

// The ledger of the copies cannot be written (a FIFO or a folder under its name): a copy made then
// goes at the end of its run all the same, instead of staying beside the series for good, and what
// lies under the ledger's name stays as it is. A copy the user saved over stays, as ever.
TEST(WorkbookExchange, ACopyTheLedgerCannotTakeGoesAtTheEndOfItsRun)
{
    enum class Ledger { Fifo, Folder };
    struct Case {
        const char* what;
        Ledger ledger;
        std::filesystem::file_type stays;
    };
    const Case cases[] = {{"a FIFO", Ledger::Fifo, std::filesystem::file_type::fifo},
                          {"a folder", Ledger::Folder, std::filesystem::file_type::directory}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::TempDir dir;
        test::ScopedEnvironment config("XDG_CONFIG_HOME", dir.file("config"));
        std::filesystem::create_directories(dir.file("config/Keelmark"));
        const std::string ledger = dir.file("config/Keelmark/kmhelper-workbooks.ini");
        if (c.ledger == Ledger::Fifo) {
            ASSERT_EQ(::mkfifo(ledger.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(ledger);
        }
        std::ofstream(dir.file("template.xls")) << "template";
        for (const char* copy : {"club.xls", "saved.xls"}) {
            ASSERT_TRUE(MakeWorkbookCopy(dir.file("template.xls"), dir.file(copy)));
            NoteWorkbookCopy(dir.file(copy));
        }
        std::ofstream(dir.file("saved.xls"), std::ios::app) << " and the user's changes";
        EXPECT_TRUE(RemoveWorkbookCopy(dir.file("club.xls")));
        EXPECT_FALSE(RemoveWorkbookCopy(dir.file("saved.xls")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("club.xls")));
        EXPECT_EQ(km::test::ReadBytes(dir.file("saved.xls")), "template and the user's changes");
        EXPECT_EQ(std::filesystem::symlink_status(ledger).type(), c.stays);
    }
}

// What stands at a copy's name by the end of its run and is not the copy made there (another file
// of the same size and time put in its place, a link to one, the copy's folder reached through a
// link pointed elsewhere) is not removed: only the very file made goes.
TEST(WorkbookExchange, OnlyTheCopyMadeIsRemovedWhateverTookItsNameSince)
{
    enum class Meanwhile { Nothing, AnotherFile, ALink, AnotherFolder };
    const struct {
        const char* what;
        Meanwhile meanwhile;
    } cases[] = {{"the copy as made", Meanwhile::Nothing},
                 {"another file of the same size and time in its place", Meanwhile::AnotherFile},
                 {"a link to such a file", Meanwhile::ALink},
                 {"its folder's link pointed at another folder", Meanwhile::AnotherFolder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::TempDir dir;
        test::ScopedEnvironment config("XDG_CONFIG_HOME", dir.file("config"));
        std::filesystem::create_directories(dir.file("real"));
        std::filesystem::create_directories(dir.file("other"));
        std::filesystem::create_directory_symlink("real", dir.file("club"));
        std::ofstream(dir.file("template.xls")) << "template";
        const std::string copy = dir.file("club/club.xls");
        ASSERT_TRUE(MakeWorkbookCopy(dir.file("template.xls"), copy));
        NoteWorkbookCopy(copy);
        // A file of the copy's size and time, as anyone may make one.
        const auto lookAlike = [&](const std::string& name) {
            std::ofstream(name) << "anything";
            struct stat made {};
            ASSERT_EQ(::stat(copy.c_str(), &made), 0);
            const timespec times[2] = {made.st_atim, made.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
        };
        switch (c.meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::AnotherFile:
            lookAlike(dir.file("real/put.xls"));
            std::filesystem::rename(dir.file("real/put.xls"), copy);
            break;
        case Meanwhile::ALink:
            lookAlike(dir.file("elsewhere.xls"));
            std::filesystem::remove(copy);
            std::filesystem::create_symlink(dir.file("elsewhere.xls"), copy);
            break;
        case Meanwhile::AnotherFolder:
            lookAlike(dir.file("other/club.xls"));
            std::filesystem::remove(dir.file("club"));
            std::filesystem::create_directory_symlink("other", dir.file("club"));
            break;
        }
        const bool removed = RemoveWorkbookCopy(copy);
        EXPECT_EQ(removed, c.meanwhile == Meanwhile::Nothing);
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(copy)), c.meanwhile != Meanwhile::Nothing);
        if (c.meanwhile == Meanwhile::ALink) {
            EXPECT_EQ(km::test::ReadBytes(dir.file("elsewhere.xls")), "anything");
        }
    }
}

// The user's templates folder is looked in first, then the program's "Templates"; ".xls" is added
// to a name without it.
TEST(WorkbookExchange, ATemplateOfTheUsersOwnWinsOverTheProgramsOfTheSameName)
{
    km::test::TempDir dir;
    std::filesystem::create_directories(dir.file("program/Templates"));
    std::filesystem::create_directories(dir.file("user/folder.xls"));
    for (const char* file : {"program/Templates/club.xls", "user/club.xls", "program/Templates/KMNHC3.xls",
                             "program/Templates/Open.XLS"}) {
        std::ofstream(dir.file(file)) << file;
    }
    struct Case {
        const char* name;
        const char* userFolder;
        const char* found; // blank: none
    };
    const Case cases[] = {
        {"club", "user", "user/club.xls"},
        {"  club.xls ", "user", "user/club.xls"},
        {"club", "", "program/Templates/club.xls"},
        {"club", "nowhere", "program/Templates/club.xls"},
        {"KMNHC3.xls", "user", "program/Templates/KMNHC3.xls"},
        {"Open.XLS", "user", "program/Templates/Open.XLS"},
        {"Open", "user", ""},
        {"folder", "user", ""}, // a folder of that name is no template
        {"KMNHC4", "user", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string user = *c.userFolder == 0 ? "" : dir.file(c.userFolder);
        const auto found = FindTemplate(dir.file("program"), user, c.name);
        if (*c.found == 0) {
            EXPECT_EQ(found, std::nullopt);
        } else {
            EXPECT_EQ(found, std::optional<std::string>(dir.file(c.found)));
        }
    }
}

} // namespace
} // namespace kmhelper
