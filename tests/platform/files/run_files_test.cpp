// The run's own folder for temporary files and the files made new in it: where the folder is made,
// that it is private and goes with the run, that a name taken by anything (a file or a link planted
// there) is never opened, followed, replaced or removed, and that another user can neither read the
// folder nor plant anything in it.
#include "platform/files/run_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

// What a fresh process made of its run folder: its name and mode while it ran.
struct ChildFolder {
    std::string path;
    mode_t mode = 0;
};

// Runs a fresh process with the environment given (nullopt: unset) that makes its run folder,
// writes a file into it and ends normally; gives back what it made.
ChildFolder RunFolderOfChild(const std::optional<std::string>& tmpdir, const std::optional<std::string>& runtime)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        tmpdir ? ::setenv("TMPDIR", tmpdir->c_str(), 1) : ::unsetenv("TMPDIR");
        runtime ? ::setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
        const std::string folder = files::RunFolder();
        struct stat info {};
        ::stat(folder.c_str(), &info);
        (void)files::WriteNewFile(folder + "/TempISAF.xml", "reply");
        const std::string report = folder + "\n" + std::to_string(info.st_mode & 07777);
        (void)::write(pipeEnds[1], report.data(), report.size());
        ::close(pipeEnds[1]);
        std::exit(0); // a normal end, as a program's
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto newline = report.find('\n');
    if (newline == std::string::npos) {
        return {};
    }
    return {report.substr(0, newline), static_cast<mode_t>(std::stoi(report.substr(newline + 1)))};
}

TEST(RunFolder, IsMadeFreshAndPrivateWhereTheEnvironmentSaysAndGoesWhenTheRunEnds)
{
    km::test::TempDir tmp;
    km::test::TempDir privateRuntime; // made 0700, as a runtime folder is
    km::test::TempDir openRuntime;
    ::chmod(openRuntime.path().c_str(), 0755);
    const struct {
        const char* what;
        std::optional<std::string> tmpdir;
        std::optional<std::string> runtime;
        std::string expectedBase;
    } cases[] = {
        {"TMPDIR first", tmp.path(), privateRuntime.path(), tmp.path()},
        {"no TMPDIR: the runtime folder", std::nullopt, privateRuntime.path(), privateRuntime.path()},
        {"TMPDIR missing: the runtime folder", tmp.file("gone"), privateRuntime.path(), privateRuntime.path()},
        {"a runtime folder open to others is passed over", std::nullopt, openRuntime.path(), "/tmp"},
        {"neither", std::nullopt, std::nullopt, "/tmp"},
    };
    for (const auto& c : cases) {
        const ChildFolder first = RunFolderOfChild(c.tmpdir, c.runtime);
        const ChildFolder second = RunFolderOfChild(c.tmpdir, c.runtime);
        ASSERT_FALSE(first.path.empty()) << c.what;
        EXPECT_EQ(fs::path(first.path).parent_path().string(), c.expectedBase) << c.what;
        EXPECT_TRUE(fs::path(first.path).filename().string().starts_with("platform_files_test-")) << first.path;
        EXPECT_EQ(first.mode, 0700u) << c.what;
        EXPECT_NE(first.path, second.path) << c.what; // fresh for every run
        // Gone with what it held once the run ended.
        EXPECT_FALSE(fs::exists(first.path)) << c.what;
        EXPECT_FALSE(fs::exists(second.path)) << c.what;
    }
}

// A run of this program under `tmpdir` that makes its run folder, puts its settings there and stays
// until it is killed, as a command-line tool killed mid-run; gives its process and its folder.
struct LiveRun {
    pid_t pid = -1;
    std::string folder;

    void kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            pid = -1;
        }
    }
    LiveRun() = default;
    LiveRun(LiveRun&& other) noexcept : pid(std::exchange(other.pid, -1)), folder(std::move(other.folder)) {}
    LiveRun& operator=(LiveRun&&) = delete;
    ~LiveRun() { kill(); }
};

LiveRun StartRunThatStays(const std::string& tmpdir)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
        const std::string folder = files::RunFolder();
        (void)files::WriteNewFile(folder + "/settings", "[Remember]\n");
        (void)::write(pipeEnds[1], folder.data(), folder.size());
        ::close(pipeEnds[1]);
        for (;;) {
            ::pause();
        }
    }
    ::close(pipeEnds[1]);
    std::string folder;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        folder.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    LiveRun run;
    run.pid = pid;
    run.folder = folder;
    return run;
}

// A folder in `base` as another program (or a person) made it: `mark` puts an unlocked file in it
// under the name this program's runs hold locked.
std::string FolderLike(const std::string& base, const std::string& name, bool mark)
{
    const std::string folder = base + "/" + name;
    fs::create_directory(folder);
    if (mark) {
        std::ofstream(folder + "/.~keelmark~run") << "";
    }
    std::ofstream(folder + "/settings") << "theirs";
    return folder;
}

// A run killed mid-way leaves its folder; the next run of the same program removes it, and only
// that: not the folder of a run still going, not another program's, not one without the mark.
TEST(RunFolder, TheNextRunRemovesWhatKilledRunsOfItsProgramLeftAndNothingElse)
{
    km::test::TempDir base;
    LiveRun killed = StartRunThatStays(base.path());
    LiveRun killedToo = StartRunThatStays(base.path());
    LiveRun going = StartRunThatStays(base.path());
    ASSERT_FALSE(killed.folder.empty());
    ASSERT_FALSE(killedToo.folder.empty());
    ASSERT_FALSE(going.folder.empty());
    killed.kill();
    killedToo.kill();
    ASSERT_TRUE(fs::exists(killed.folder + "/settings"));
    const std::string program = fs::path(killed.folder).filename().string().substr(0, 20);
    ASSERT_EQ(program, "platform_files_test-");
    const std::string kept[] = {
        going.folder,
        FolderLike(base.path(), "score-series-Ab12Cd", true), // another program's
        FolderLike(base.path(), program + "NoMrk1", false),   // no mark: not of this program's making
        FolderLike(base.path(), program + "Ab12Cd.x", true),  // not a name of its making
        FolderLike(base.path(), program + "Ab12C", true),     // nor this
    };

    const ChildFolder next = RunFolderOfChild(base.path(), std::nullopt);
    ASSERT_FALSE(next.path.empty());
    EXPECT_FALSE(fs::exists(killed.folder));
    EXPECT_FALSE(fs::exists(killedToo.folder));
    for (const std::string& folder : kept) {
        EXPECT_TRUE(fs::exists(folder + "/settings")) << folder;
    }
}

// A name in a folder, taken before the program comes to it.
enum class Planted { File, LinkToVictim, DanglingLink, Folder };

void Plant(Planted kind, const std::string& name, const std::string& victim)
{
    switch (kind) {
    case Planted::File:
        ASSERT_FALSE(files::WriteNewFile(name + ".tmp", "PLANTED").failed());
        fs::rename(name + ".tmp", name);
        break;
    case Planted::LinkToVictim:
        fs::create_symlink(victim, name);
        break;
    case Planted::DanglingLink:
        fs::create_symlink(victim + ".new", name);
        break;
    case Planted::Folder:
        fs::create_directory(name);
        break;
    }
}

TEST(NewFiles, ANameTakenByAFileALinkOrAFolderIsNeverOpenedFollowedReplacedOrRemoved)
{
    const Planted kinds[] = {Planted::File, Planted::LinkToVictim, Planted::DanglingLink, Planted::Folder};
    for (const Planted kind : kinds) {
        km::test::TempDir dir;
        const std::string victim = dir.file("victim.txt");
        ASSERT_FALSE(files::WriteNewFile(victim, "the user's own").failed());
        const std::string name = dir.file("TempISAF.xml");
        Plant(kind, name, victim);
        const auto before = fs::symlink_status(name).type();

        const files::FileError written = files::WriteNewFile(name, "reply");
        EXPECT_TRUE(written.failed()) << static_cast<int>(kind);
        EXPECT_NE(written.reason().find("File exists"), std::string::npos) << written.reason();
        EXPECT_TRUE(files::RemoveMadeFile(name).failed()) << static_cast<int>(kind);
        files::OutputFile out;
        EXPECT_TRUE(out.createNew(name).failed()) << static_cast<int>(kind);

        EXPECT_EQ(fs::symlink_status(name).type(), before) << static_cast<int>(kind);
        EXPECT_EQ(km::test::ReadBytes(victim), "the user's own") << static_cast<int>(kind);
        EXPECT_FALSE(fs::exists(victim + ".new")) << static_cast<int>(kind);
        if (kind == Planted::File) {
            EXPECT_EQ(km::test::ReadBytes(name), "PLANTED");
        }
    }
}

TEST(NewFiles, OnlyTheFileThisRunMadeIsRemovedAndMadeAgain)
{
    km::test::TempDir dir;
    const std::string name = dir.file("TempISAF.csv");
    EXPECT_FALSE(files::RemoveMadeFile(name).failed()); // nothing there is no failure
    for (const char* trace : {"first", "second"}) {
        EXPECT_FALSE(files::RemoveMadeFile(name).failed()) << trace;
        ASSERT_FALSE(files::WriteNewFile(name, trace).failed()) << trace;
        EXPECT_EQ(km::test::ReadBytes(name), trace);
        EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    // Put in its place by something else: no longer this run's file.
    Plant(Planted::File, name, "");
    EXPECT_TRUE(files::RemoveMadeFile(name).failed());
    EXPECT_EQ(km::test::ReadBytes(name), "PLANTED");
}

TEST(NewFiles, ANewOutputFileTakesItsNameOnlyWhileTheNameIsFree)
{
    km::test::TempDir dir;
    const std::string victim = dir.file("victim.txt");
    ASSERT_FALSE(files::WriteNewFile(victim, "the user's own").failed());
    const std::string name = dir.file("TempISAF.xml");

    files::OutputFile out;
    ASSERT_FALSE(out.createNew(name).failed());
    ASSERT_FALSE(out.write("<reply/>").failed());
    ASSERT_FALSE(out.commit().failed());
    EXPECT_EQ(km::test::ReadBytes(name), "<reply/>");
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(files::RemoveMadeFile(name).failed());

    // A link that appears while the reply is still coming is left as it is.
    ASSERT_FALSE(out.createNew(name).failed());
    ASSERT_FALSE(out.write("<reply/>").failed());
    fs::create_symlink(victim, name);
    EXPECT_TRUE(out.commit().failed());
    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_EQ(km::test::ReadBytes(victim), "the user's own");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"TempISAF.xml", "victim.txt"})); // no half-made file behind
}

// A file replaced in the run's own folder goes with the folder when the run ends, so it is renamed
// into place without a sync; any other file is synced, and so is its folder after the rename. Where a
// file lies is told by the folders themselves: a name that leads out of the run's folder through a
// link or ".." is synced like any outside name.
TEST(RunFolder, FilesInsideItAreReplacedWithoutSyncsAndAllOthersAreMadeDurable)
{
    const std::string folder = files::RunFolder();
    ASSERT_FALSE(folder.empty()) << files::RunFolderError().reason();
    km::test::TempDir outside;
    fs::create_directory(folder + "/settings");
    fs::create_directory(outside.file("kept"));
    fs::create_directory_symlink(outside.file("kept"), folder + "/out");
    const std::string runName = fs::path(folder).filename().string();
    const struct {
        std::string name;
        long syncs;
    } cases[] = {
        {folder + "/page.htm", 0},
        {folder + "/settings/keelmark.ini", 0},
        {outside.file("series.blw"), 2},
        {folder + "/out/series.blw", 2}, // a link out of it
        {folder + "/settings/../../" + runName + "x/series.blw", 2},
        {folder + "x/series.blw", 2}, // beside it, under a name it starts
    };
    fs::create_directory(folder + "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = files::OutputSyncs();
        files::OutputFile out;
        ASSERT_FALSE(out.create(c.name).failed());
        ASSERT_FALSE(out.write("bytes").failed());
        ASSERT_FALSE(out.commit().failed());
        EXPECT_EQ(files::OutputSyncs() - before, c.syncs);
        EXPECT_EQ(km::test::ReadBytes(c.name), "bytes");
    }
    fs::remove_all(folder + "x");
    fs::remove(folder + "/out");
    fs::remove_all(folder + "/settings");
}

TEST(RunFolder, AnotherUserCanNeitherReadItNorPlantAnythingInIt)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    const std::string folder = files::RunFolder();
    ASSERT_FALSE(folder.empty()) << files::RunFolderError().reason();
    const std::string reply = folder + "/TempISAF.xml";
    (void)files::RemoveMadeFile(reply);
    ASSERT_FALSE(files::WriteNewFile(reply, "names and dates of birth").failed());
    // Each attempt of the stranger's that works sets a bit of the result.
    const int succeeded = km::test::AsStranger([&] {
        int done = 0;
        if (::access(folder.c_str(), R_OK) == 0 || ::access(folder.c_str(), X_OK) == 0) {
            done |= 1;
        }
        if (const int fd = ::open(reply.c_str(), O_RDONLY); fd >= 0) {
            done |= 2;
        }
        if (::symlink("/etc/passwd", (folder + "/ISAFout.xml").c_str()) == 0) {
            done |= 4;
        }
        if (const int fd = ::open((folder + "/TempISAF.csv").c_str(), O_WRONLY | O_CREAT, 0666); fd >= 0) {
            done |= 8;
        }
        return done;
    });
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/ISAFout.xml")));
    EXPECT_FALSE(fs::exists(folder + "/TempISAF.csv"));
    EXPECT_FALSE(files::RemoveMadeFile(reply).failed());
}

} // namespace
