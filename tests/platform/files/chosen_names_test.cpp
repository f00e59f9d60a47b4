// The names the program chooses for itself (the backup beside a series, the XML export's backup, a
// copy in the temporary folder) are never followed through a link and never take the place of what
// is not the user's own regular file: whatever else holds such a name (another user's link in a
// shared folder, the user's own pipe, socket or link, another user's file) stays as it is, and the
// step fails naming it. A second name is made only of the user's own file.
#include "platform/files/backup_file.h"
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

using km::test::ReadBytes;
using km::test::WriteBytes;

// Every name in a folder with what it is: a link's text, a file's bytes and owner, or "(other)".
std::vector<std::string> Contents(const std::string& folder)
{
    std::vector<std::string> seen;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) {
            seen.push_back(name + " (gone)");
        } else if (S_ISLNK(info.st_mode)) {
            seen.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (S_ISREG(info.st_mode)) {
            seen.push_back(name + ": " + ReadBytes(entry.path().string()) +
                           (info.st_uid == ::geteuid() ? "" : " (theirs)"));
        } else {
            seen.push_back(name + " (other)");
        }
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

const passwd* Nobody()
{
    return ::getpwnam("nobody");
}

// A socket bound at `name`, closed (the name stays) when the object goes.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& name) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || name.size() >= sizeof address.sun_path) {
            return;
        }
        std::strcpy(address.sun_path, name.c_str());
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

enum class Holder { TheirLink, OwnPipe, OwnSocket, OwnLink, TheirFile };

struct TakenCase {
    const char* what;
    Holder holder;
    const char* said; // what the refusal says after the name
    bool strangerNeeded;
};

void PrintTo(const TakenCase& c, std::ostream* out)
{
    *out << c.what;
}

class TakenChosenName : public ::testing::TestWithParam<TakenCase> {
protected:
    // The series t.blw in a shared sticky folder, the user's notes beside it elsewhere, and the
    // case's holder at `chosen`; the folder's names as they are then.
    void plant(const std::string& chosen)
    {
        const TakenCase& c = GetParam();
        ASSERT_EQ(::chmod(dir_.path().c_str(), 0711), 0);
        WriteBytes(notes_, "my notes");
        fs::create_directory(shared_);
        ASSERT_EQ(::chmod(shared_.c_str(), 01777), 0);
        WriteBytes(series_, "the series");
        switch (c.holder) {
        case Holder::TheirLink:
            ASSERT_EQ(km::test::AsStranger([&] { return ::symlink(notes_.c_str(), chosen.c_str()) == 0 ? 0 : 1; }), 0);
            break;
        case Holder::OwnPipe:
            ASSERT_EQ(::mkfifo(chosen.c_str(), 0600), 0);
            break;
        case Holder::OwnSocket:
            socket_ = std::make_unique<BoundSocket>(chosen);
            ASSERT_TRUE(socket_->bound());
            break;
        case Holder::OwnLink:
            fs::create_symlink(notes_, chosen);
            break;
        case Holder::TheirFile:
            WriteBytes(chosen, "their file");
            ASSERT_EQ(::chown(chosen.c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
            break;
        }
        before_ = Contents(shared_);
    }

    void expectUntouched(const files::FileError& error, const std::string& leaf)
    {
        EXPECT_EQ(error.code, files::kAccessDenied);
        EXPECT_EQ(error.reason(), "Access Denied (" + leaf + " is " + GetParam().said + ")");
        expectNothingChanged();
    }

    void expectNothingChanged()
    {
        EXPECT_EQ(ReadBytes(notes_), "my notes");
        EXPECT_EQ(Contents(shared_), before_) << "nothing replaced, nothing left behind";
    }

    bool skipped() const { return GetParam().strangerNeeded && !km::test::StrangerAvailable(); }

    km::test::ShortTempDir dir_;
    std::string notes_ = dir_.file("notes.txt");
    std::string shared_ = dir_.file("shared");
    std::string series_ = shared_ + "/t.blw";
    std::unique_ptr<BoundSocket> socket_;
    std::vector<std::string> before_;
};

// What holds the backup's name stays as it is, and the save goes on without a backup: its rename
// keeps the series whole until the new one stands.
TEST_P(TakenChosenName, IsKeptAndNoBackupIsMadeNorIsTheSaveStopped)
{
    if (skipped()) {
        GTEST_SKIP() << "only root can play another user";
    }
    plant(shared_ + "/t.bl~");
    files::BackupOfFile backup;
    EXPECT_FALSE(backup.make(series_, shared_ + "/t.bl~").failed());
    EXPECT_FALSE(backup.made());
    expectNothingChanged();
}

TEST_P(TakenChosenName, IsNotACopysName)
{
    if (skipped()) {
        GTEST_SKIP() << "only root can play another user";
    }
    plant(shared_ + "/t.xm~");
    expectUntouched(files::CopyFile(series_, shared_ + "/t.xm~"), "t.xm~");
}

// The same holders put at the name between the copy's start and its rename: the last look before
// the rename refuses them just the same.
TEST_P(TakenChosenName, PutThereWhileTheCopyIsWrittenIsNotReplaced)
{
    if (skipped()) {
        GTEST_SKIP() << "only root can play another user";
    }
    const std::string chosen = shared_ + "/t.xm~";
    files::OutputFile copy;
    plant(shared_ + "/planted");
    fs::rename(shared_ + "/planted", shared_ + "/held");
    ASSERT_FALSE(copy.createChosen(chosen).failed());
    ASSERT_FALSE(copy.write("the series").failed());
    const files::ScopedAroundRename meanwhile(chosen, [&] { fs::rename(shared_ + "/held", chosen); });
    const files::FileError error = copy.commit();
    fs::rename(chosen, shared_ + "/planted");
    expectUntouched(error, "t.xm~");
}

INSTANTIATE_TEST_SUITE_P(
    ChosenNames, TakenChosenName,
    ::testing::Values(TakenCase{"another user's link in a shared folder", Holder::TheirLink, "another user's link",
                                true},
                      TakenCase{"the user's own pipe", Holder::OwnPipe, "a pipe, not a file", false},
                      TakenCase{"the user's own socket", Holder::OwnSocket, "a socket, not a file", false},
                      TakenCase{"the user's own link", Holder::OwnLink, "a link, not a file", false},
                      TakenCase{"another user's file", Holder::TheirFile, "another user's file", true}));

// The user's own backup at the name is replaced by the new one, as every save does.
TEST(ChosenNames, TheUsersOwnBackupIsReplaced)
{
    const km::test::TempDir dir;
    WriteBytes(dir.file("t.blw"), "the series");
    WriteBytes(dir.file("t.bl~"), "last save's backup");
    files::BackupOfFile backup;
    ASSERT_FALSE(backup.make(dir.file("t.blw"), dir.file("t.bl~")).failed());
    EXPECT_EQ(ReadBytes(dir.file("t.bl~")), "the series");
    ASSERT_FALSE(files::CopyFile(dir.file("t.blw"), dir.file("t.xm~")).failed());
    ASSERT_FALSE(files::CopyFile(dir.file("t.blw"), dir.file("t.xm~")).failed());
    EXPECT_EQ(ReadBytes(dir.file("t.xm~")), "the series");
    EXPECT_EQ(Contents(dir.path()),
              (std::vector<std::string>{"t.blw: the series", "t.bl~: the series", "t.xm~: the series"}));
}

// A series that is another user's file gets a backup that is a copy of the user's own, never a
// second name of the other user's file (which would stay theirs: the user could not remove it).
TEST(ChosenNames, TheBackupOfAnotherUsersFileIsACopyOfTheUsersOwn)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    const km::test::TempDir dir;
    WriteBytes(dir.file("x.blw"), "their series");
    ASSERT_EQ(::chown(dir.file("x.blw").c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
    files::BackupOfFile made;
    ASSERT_FALSE(made.make(dir.file("x.blw"), dir.file("x.bl~")).failed());
    struct stat series {};
    struct stat backup {};
    ASSERT_EQ(::stat(dir.file("x.blw").c_str(), &series), 0);
    ASSERT_EQ(::stat(dir.file("x.bl~").c_str(), &backup), 0);
    EXPECT_EQ(series.st_nlink, 1U);
    EXPECT_NE(backup.st_ino, series.st_ino);
    EXPECT_EQ(Contents(dir.path()), (std::vector<std::string>{"x.blw: their series (theirs)", "x.bl~: their series"}));
}

// A backup that must be copied (here: of another user's series, of which no second name is made)
// while another program holds the folder follows the save's own answer: refused, it is a held lock
// and no backup is made; told to go on, it is made.
TEST(ChosenNames, ABackupCopiedWhileTheFolderIsHeldFollowsTheSavesAnswer)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    const struct {
        const char* what;
        files::HeldLock whenHeld;
        bool made;
    } cases[] = {
        {"refused", files::HeldLock::Refuse, false},
        {"all the same", files::HeldLock::ReplaceAllTheSame, true},
        {"not waited for", files::HeldLock::NotWaitedFor, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const km::test::TempDir dir;
        WriteBytes(dir.file("x.blw"), "their series");
        ASSERT_EQ(::chown(dir.file("x.blw").c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
        const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::flock(folder, LOCK_EX), 0);
        files::BackupOfFile backup;
        const files::FileError error = backup.make(dir.file("x.blw"), dir.file("x.bl~"), c.whenHeld);
        ::close(folder);
        EXPECT_EQ(error.code, c.made ? files::kNoError : files::kSharingViolation);
        EXPECT_FALSE(files::IsHeldOnTheFile(error));
        EXPECT_EQ(fs::exists(dir.file("x.bl~")), c.made);
        EXPECT_EQ(Contents(dir.path()).size(), c.made ? 2U : 1U) << "nothing left beside";
    }
}

} // namespace
