/*
 * Takes paths apart, rebuilds them and classifies them, and creates and reads the small text files
 * used for previews. The pure text helpers run from tables, while the others work on real folders
 * and files, in a temporary directory or in the system's temporary folder. The program folder and
 * the settings location are settings that outlast a test, so whoever changes them has to put them
 * back. Paths are mostly compared as exact strings, so separators, outer blanks and letter case
 * matter in the expected values.
 */
#include "keelmark/services/file_names.h"

#include "keelmark/services/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

using namespace km::services;
namespace fs = std::filesystem;

namespace {

struct PathCase {
    std::string path, result;
};

class FolderOfCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(FolderOfCases, GivesTheFolderPart)
{
    EXPECT_EQ(FolderOf(GetParam().path), GetParam().result);
}

// A colon ends the folder part after a drive letter, so C:club.blw gives C:, but in
// /home/ro/a:b.htm it belongs to the file name because a slash comes before it. A file directly
// under the root gives an empty folder, the same answer as a bare file name.
INSTANTIATE_TEST_SUITE_P(FolderOf, FolderOfCases,
                         ::testing::Values(PathCase{"C:\\Results\\club.blw", "C:\\Results"},
                                           PathCase{"C:club.blw", "C:"}, PathCase{"club.blw", ""},
                                           PathCase{"  /home/ro/series/club.blw  ", "/home/ro/series"},
                                           PathCase{"/club.blw", ""}, PathCase{"/home/ro/a:b.htm", "/home/ro"},
                                           PathCase{"series/", "series"}));

// Shared by the two tables below, which pass the same kind of input to different functions.
struct FileNameCase {
    std::string extension, path, result;
};

class FileNameOfCases : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameOfCases, GivesTheNameWithAnExtension)
{
    EXPECT_EQ(FileNameOf(GetParam().extension, GetParam().path), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(FileNameOf, FileNameOfCases,
                         ::testing::Values(FileNameCase{".jpg", "/pics/boats/heron", "heron.jpg"},
                                           FileNameCase{".jpg", "C:\\pics\\heron.png", "heron.png"},
                                           FileNameCase{" .jpg ", "C:heron", "heron.jpg"},
                                           FileNameCase{"", "  /pics/heron  ", "heron"},
                                           FileNameCase{".jpg", "/pics.d/heron", "heron.jpg"}));

class ChangeExtensionCases : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ChangeExtensionCases, ReplacesOnlyTheFileNamesExtension)
{
    EXPECT_EQ(ChangeExtension(GetParam().extension, GetParam().path), GetParam().result);
}

// The search for a dot stops at the last separator, so my.series stays whole and .xml is appended
// to club. Just the last extension is replaced: club.tar.gz becomes club.tar.htm.
INSTANTIATE_TEST_SUITE_P(ChangeExtension, ChangeExtensionCases,
                         ::testing::Values(FileNameCase{".xml", "/home/ro/my.series/club",
                                                        "/home/ro/my.series/club.xml"},
                                           FileNameCase{".xml", "C:\\my.series\\club", "C:\\my.series\\club.xml"},
                                           FileNameCase{".htm", "/tmp/blw1234.tmp", "/tmp/blw1234.htm"},
                                           FileNameCase{".htm", "  club.tar.gz  ", "club.tar.htm"},
                                           FileNameCase{".htm", "club", "club.htm"}));

TEST(FolderExists, TellsFoldersFromFilesAndMissingNames)
{
    km::test::TempDir dir;
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // checks look at it.
    std::ofstream(dir.file("a.txt")) << "x";
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_TRUE(FolderExists("  " + dir.path() + "  "));
    EXPECT_FALSE(FolderExists(dir.file("a.txt")));
    EXPECT_FALSE(FolderExists(dir.file("missing")));
    EXPECT_FALSE(FolderExists(""));
}

TEST(TempFolder, EndsWithASeparator)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    // Callers append a file name directly to this folder, as the preview test below does with its
    // prefix, so the separator has to be there.
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(FolderExists(folder));
}

// Sets up a program folder with a subfolder and a neighbour whose name starts with the same
// letters. The neighbour would be taken for an inside folder if paths were compared by prefix
// without regard to the separator.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(fs::path(dir.path()) / "keelmark" / "Ratings");
        fs::create_directories(fs::path(dir.path()) / "keelmark2");
        SetProgramFolder(dir.file("keelmark"));
    }
    // Clears the setting so that later tests do not inherit a path inside this test's temporary
    // directory.
    void TearDown() override { SetProgramFolder(""); }
    km::test::TempDir dir;
};

// The answer comes from the path, not from the file: club.blw is never created here. The folder
// itself counts as inside, with or without a trailing slash, and the path with .. is judged by
// where it ends up.
TEST_F(ProgramFolderTest, FilesAndFoldersBelowTheProgramFolderAreInside)
{
    EXPECT_TRUE(IsInProgramFolder(dir.file("keelmark")));
    EXPECT_TRUE(IsInProgramFolder(dir.file("keelmark/")));
    EXPECT_TRUE(IsInProgramFolder(dir.file("keelmark/club.blw")));
    EXPECT_TRUE(IsInProgramFolder(dir.file("keelmark/Ratings")));
    EXPECT_TRUE(IsInProgramFolder(dir.file("keelmark/Ratings/../club.blw")));
    EXPECT_TRUE(IsInProgramFolder(dir.file("KEELMARK/club.blw"))); // compared without case
}

TEST_F(ProgramFolderTest, IsTheFolderOfTheSettingsUnderStick)
{
    // While the first argument is true, the settings folder takes the place of the program folder
    // set in SetUp, and documents go there too.
    km::services::SetSettingsLocation(true, dir.file("elsewhere"));
    EXPECT_EQ(ProgramFolder(), dir.file("elsewhere"));
    EXPECT_EQ(km::services::DocumentsFolder(), dir.file("elsewhere"));
    // Has to be switched off before the next check, since TearDown resets the program folder but
    // not this setting.
    km::services::SetSettingsLocation(false, "");
    SetProgramFolder("  " + dir.file("keelmark") + "  ");
    EXPECT_EQ(ProgramFolder(), dir.file("keelmark"));
}

TEST_F(ProgramFolderTest, NeighboursAreOutside)
{
    // Shares the text of the program folder up to the digit 2, which makes it a different folder.
    EXPECT_FALSE(IsInProgramFolder(dir.file("keelmark2/club.blw")));
    EXPECT_FALSE(IsInProgramFolder(dir.file("club.blw")));
    // The parent holds the program folder but is not inside it.
    EXPECT_FALSE(IsInProgramFolder(dir.path()));
    EXPECT_FALSE(IsInProgramFolder(""));
}

TEST(PreviewFileName, MakesAFreshEmptyFileInTheTemporaryFolder)
{
    // The call creates the file as well as naming it. The first file still exists when the next
    // name is requested, so the two names must differ.
    const std::string htm = PreviewFileName(false);
    const std::string xml = PreviewFileName(true);
    EXPECT_NE(htm, PreviewFileName(false));
    EXPECT_TRUE(htm.starts_with(TempFolder() + "blw")) << htm;
    EXPECT_TRUE(htm.ends_with(".htm")) << htm;
    EXPECT_TRUE(xml.ends_with(".xml")) << xml;
    EXPECT_TRUE(fs::exists(htm));
    EXPECT_EQ(fs::file_size(htm), 0u);
    fs::remove(htm);
    fs::remove(xml);
}

TEST(WritePreviewFile, WritesTheWholePage)
{
    // Long enough to show that the 1000-character line limit of ReadTextFile does not apply to
    // writing. The trailing blanks go, and a single CR LF ends the file.
    const std::string page = "<html><body>" + std::string(5000, 'r') + "</body></html>   ";
    const std::string name = WritePreviewFile(page);
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(name.ends_with(".htm"));
    EXPECT_EQ(km::test::ReadBytes(name), "<html><body>" + std::string(5000, 'r') + "</body></html>\r\n");
    fs::remove(name);
}

TEST(ReadTextFile, JoinsCleanedLinesWithLineFeeds)
{
    km::test::TempDir dir;
    const std::string name = dir.file("page.txt");
    // Binary mode keeps the CR LF pairs as written on every platform. Each line loses its line end
    // and trailing blanks, the tab and the \x01 leave nothing behind, and the empty line survives.
    // The last line has no line end in the file but gets one in the result.
    std::ofstream(name, std::ios::binary) << "a\r\nb  \r\n\r\n\tc\x01\r\nlast";
    EXPECT_EQ(ReadTextFile(name), "a\nb\n\nc\nlast\n");
}

TEST(ReadTextFile, CutsLongLinesAt1000)
{
    km::test::TempDir dir;
    const std::string name = dir.file("long.txt");
    // The 500 characters beyond the limit are dropped, not carried over into a line of their own.
    std::ofstream(name, std::ios::binary) << std::string(1500, 'x') << "\nnext\n";
    EXPECT_EQ(ReadTextFile(name), std::string(1000, 'x') + "\nnext\n");
}

TEST(ReadTextFile, MissingFileShowsTheErrorAndGivesNothing)
{
    km::test::TempDir dir;
    platform::ui::Script s;
    // The answer must be scripted before the read, because the message comes up during that call.
    km::test::AnswerMyMessage(s, "File Not Found");
    EXPECT_EQ(ReadTextFile(dir.file("missing.txt")), "");
    // Proves that the message was really shown; an empty result alone would not.
    EXPECT_TRUE(s.finished());
}

} // namespace

// A ".." goes with the folder before it only where the system's walk gives the same file: after a
// real folder. After a linked folder it leaves the folder the link stands for, and after a name that
// is not there the system finds nothing: there it stays.
TEST(FullPathName, PathsBecomeAbsoluteAndPlainAsTheSystemWalksThem)
{
    const std::string here = platform::files::CurrentFolder();
    km::test::TempDir dir;
    fs::create_directories(dir.file("race/a"));
    // The link's target is relative to the folder that holds the link, so linked stands for
    // race/a. The system therefore walks linked/../b.blw to race/b.blw, while removing the two
    // parts as text would name a different file beside race.
    fs::create_directory_symlink("race/a", dir.file("linked"));
    EXPECT_EQ(FullPathName(""), "");
    EXPECT_EQ(FullPathName(dir.file("race/./a/../b.blw")), dir.file("race/b.blw"));
    EXPECT_EQ(FullPathName(dir.file("race/a/")), dir.file("race/a"));
    EXPECT_EQ(FullPathName(dir.file("linked/../b.blw")), dir.file("linked/../b.blw"));
    EXPECT_EQ(FullPathName(dir.file("missing/../b.blw")), dir.file("missing/../b.blw"));
    // A relative name is completed from the current folder, whether or not the file exists.
    EXPECT_EQ(FullPathName("b.blw"), here + "/b.blw");
}
