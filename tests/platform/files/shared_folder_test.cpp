// Colleagues who share a folder, played by accounts that a bare Debian has: "sync" owns the club's
// series and "nobody" is a colleague, both members of the club's group (the system's list gives
// both the group "nogroup" as their own); the colleague saves as one whose own group is another
// ("daemon"'s), the club's being one of its further groups, as a member's is. "daemon" stands for
// someone outside the club. A save leaves the file to everyone who could open and save it before, or
// is refused saying why before anything is replaced; a backup never stops a save, shows no more
// than its series, and is removed only where it was made.
#include "platform/files/backup_file.h"
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

using km::test::ReadBytes;
using km::test::WriteBytes;

// Saves `bytes` over `name` as every save does: created beside it, written, put in its place.
files::FileError Save(const std::string& name, const std::string& bytes)
{
    files::OutputFile file;
    if (files::FileError error = file.create(name); error.failed()) {
        return error;
    }
    if (files::FileError error = file.write(bytes); error.failed()) {
        return error;
    }
    return file.commit();
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

struct Accounts {
    Account member;    // owns the club's series; its own group is the club's
    Account colleague; // a member of the club too, by its own group
    Account outsider;  // of none of them
};

// The accounts, each looked up and taken before the next (the system gives each in one place);
// false when they are not there or cannot be played.
bool FindAccounts(Accounts& accounts)
{
    if (::geteuid() != 0) {
        return false;
    }
    const struct {
        const char* name;
        Account& account;
    } wanted[] = {{"sync", accounts.member}, {"nobody", accounts.colleague}, {"daemon", accounts.outsider}};
    for (const auto& w : wanted) {
        const passwd* found = ::getpwnam(w.name);
        if (found == nullptr) {
            return false;
        }
        w.account = {found->pw_uid, found->pw_gid};
    }
    return accounts.member.gid == accounts.colleague.gid && accounts.outsider.gid != accounts.member.gid;
}

enum class Saver {
    ClubColleague, // "nobody" as one whose own group is "daemon"'s, the club's among its further groups
    Colleague,     // "nobody" with the club's group as its own
    Outsider,      // "daemon"
    Superuser,     // the test's own
};

enum class Owner { Member, Colleague, Outsider };
enum class Group { Club, Outsiders };

struct AccessCase {
    const char* what;
    Owner owner;
    Group group;
    unsigned mode;
    unsigned folderMode;
    Saver saver;
    bool groupKept;      // where the saver may not give the file its group, the group loses nothing
    const char* refusal; // what a refused save says; empty where it saves
};

void PrintTo(const AccessCase& c, std::ostream* out)
{
    *out << c.what;
}

class KeptAccess : public ::testing::TestWithParam<AccessCase> {};

// The series in the club's folder, saved by the case's saver; then its owner before the save, in
// turn, opens it and saves it again where the save went through. What a refused save leaves is the
// series as it was, and nothing beside it.
TEST_P(KeptAccess, ASaveLeavesTheFileToThoseWhoCouldUseItOrIsRefusedSayingWhy)
{
    const AccessCase& c = GetParam();
    Accounts accounts;
    if (!FindAccounts(accounts)) {
        GTEST_SKIP() << "only root can play the club's members";
    }
    const km::test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string club = dir.file("club");
    ASSERT_EQ(::mkdir(club.c_str(), 0700), 0);
    ASSERT_EQ(::chown(club.c_str(), accounts.member.uid, accounts.member.gid), 0);
    ASSERT_EQ(::chmod(club.c_str(), c.folderMode), 0);
    const std::string series = club + "/s.blw";
    WriteBytes(series, "the club's series");
    const Account owner = c.owner == Owner::Member      ? accounts.member
                          : c.owner == Owner::Colleague ? accounts.colleague
                                                        : accounts.outsider;
    const gid_t group = c.group == Group::Club ? accounts.member.gid : accounts.outsider.gid;
    ASSERT_EQ(::chown(series.c_str(), owner.uid, group), 0);
    ASSERT_EQ(::chmod(series.c_str(), c.mode), 0);

    const auto save = [&series](std::string& said) {
        const files::FileError error = Save(series, "saved by the colleague");
        said = error.reason();
        return error.failed() ? 1 : 0;
    };
    int refused = 0;
    std::string said; // in the saver's process: what its refusal said, else nothing
    const auto saved = [&] { return save(said) | (said != c.refusal ? 2 : 0); };
    const Account& colleague = accounts.colleague;
    switch (c.saver) {
    case Saver::ClubColleague:
        refused = km::test::AsUser(colleague.uid, accounts.outsider.gid, {colleague.gid}, saved);
        break;
    case Saver::Colleague:
        refused = km::test::AsUser(colleague.uid, colleague.gid, {}, saved);
        break;
    case Saver::Outsider:
        refused = km::test::AsUser(accounts.outsider.uid, accounts.outsider.gid, {}, saved);
        break;
    case Saver::Superuser:
        refused = saved();
        break;
    }
    struct stat after {};
    ASSERT_EQ(::stat(series.c_str(), &after), 0);
    EXPECT_EQ(Names(club), std::vector<std::string>{"s.blw"}) << "nothing left beside the series";
    if (*c.refusal != '\0') {
        EXPECT_EQ(refused, 1) << "refused (2: saying something other than \"" << c.refusal << "\")";
        EXPECT_EQ(ReadBytes(series), "the club's series");
        EXPECT_EQ(after.st_uid, owner.uid);
        return;
    }
    EXPECT_EQ(refused, 0) << "1: refused, 2: saying so";
    EXPECT_EQ(ReadBytes(series), "saved by the colleague");
    EXPECT_EQ(after.st_gid == group, c.groupKept) << "the file keeps its group where the saver may give it";
    EXPECT_EQ(after.st_mode & 07777, c.mode) << "and its permissions";
    if (c.saver == Saver::Superuser) {
        EXPECT_EQ(after.st_uid, owner.uid) << "and, saved by the superuser, its owner";
    }
    // Its owner before opens it and saves it again.
    const int ownerAfter = km::test::AsUser(owner.uid, owner.gid, {owner.gid}, [&series] {
        return (ReadBytes(series) == "saved by the colleague" ? 0 : 1) |
               (Save(series, "saved again by its owner").failed() ? 2 : 0);
    });
    EXPECT_EQ(ownerAfter, 0) << "1: could not read it, 2: could not save it";
    EXPECT_EQ(ReadBytes(series), "saved again by its owner");
}

INSTANTIATE_TEST_SUITE_P(
    Colleagues, KeptAccess,
    ::testing::Values(AccessCase{"a member of the club saves the club's series", Owner::Member, Group::Club, 0660, 0770,
                                 Saver::ClubColleague, true, ""},
                      AccessCase{"someone outside the club saves a series the club may only read", Owner::Member,
                                 Group::Club, 0646, 0777, Saver::Outsider, false, ""},
                      AccessCase{"someone outside the club saves a series everyone may write", Owner::Member,
                                 Group::Club, 0666, 0777, Saver::Outsider, false, ""},
                      AccessCase{"the superuser saves a member's private series", Owner::Member, Group::Club, 0600,
                                 0770, Saver::Superuser, true, ""},
                      AccessCase{"the colleague's own series of a group it is not in", Owner::Colleague,
                                 Group::Outsiders, 0660, 0777, Saver::Colleague, false,
                                 "Access Denied (s.blw could not keep its group daemon)"},
                      AccessCase{"a series whose owner is not of its group", Owner::Outsider, Group::Club, 0660, 0777,
                                 Saver::Colleague, true, "Access Denied (s.blw could not keep its owner daemon)"}));

// A save of one user killed between its backup and its rename leaves its backup (and its new file)
// in the folder; a colleague's save then goes on, without a backup of its own, and leaves that one
// as it is. Played in a folder the colleague may not read, and in a group folder.
TEST(SharedBackup, AKilledSavesBackupNeverStopsAColleaguesSave)
{
    Accounts accounts;
    if (!FindAccounts(accounts)) {
        GTEST_SKIP() << "only root can play the club's members";
    }
    const Account& member = accounts.member;
    for (const unsigned folderMode : {0733U, 02770U}) {
        SCOPED_TRACE(folderMode == 0733U ? "a folder the colleague may only write" : "the club's group folder");
        const km::test::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
        const std::string club = dir.file("club");
        ASSERT_EQ(::mkdir(club.c_str(), 0700), 0);
        ASSERT_EQ(::chown(club.c_str(), member.uid, member.gid), 0);
        ASSERT_EQ(::chmod(club.c_str(), folderMode), 0);
        const std::string series = club + "/s.blw";
        WriteBytes(series, "the club's series");
        ASSERT_EQ(::chown(series.c_str(), member.uid, member.gid), 0);
        ASSERT_EQ(::chmod(series.c_str(), 0666), 0);

        // The member's save, killed once its backup is made and its new file written.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t saving = ::fork();
        if (saving == 0) {
            if (::setgroups(1, &member.gid) != 0 || ::setgid(member.gid) != 0 || ::setuid(member.uid) != 0) {
                ::_exit(126);
            }
            files::BackupOfFile backup;
            files::OutputFile file;
            if (backup.make(series, club + "/s.bl~").failed() || file.create(series).failed() ||
                file.write("the member's unsaved series").failed()) {
                ::_exit(1);
            }
            (void)::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char got = 0;
        ASSERT_EQ(::read(ready[0], &got, 1), 1);
        ::close(ready[0]);
        ::kill(saving, SIGKILL);
        ::waitpid(saving, nullptr, 0);
        struct stat left {};
        ASSERT_EQ(::lstat((club + "/s.bl~").c_str(), &left), 0);
        ASSERT_EQ(left.st_uid, member.uid);

        const int saved = km::test::AsStranger(
            [&] {
                files::BackupOfFile backup;
                const files::FileError backedUp = backup.make(series, club + "/s.bl~");
                return (backedUp.failed() ? 1 : 0) | (backup.made() ? 2 : 0) |
                       (Save(series, "the colleague's series").failed() ? 4 : 0);
            },
            {member.gid});
        EXPECT_EQ(saved, 0) << "1: the backup failed, 2: a backup was made, 4: the save failed";
        EXPECT_EQ(ReadBytes(series), "the colleague's series");
        struct stat kept {};
        ASSERT_EQ(::lstat((club + "/s.bl~").c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino, left.st_ino) << "the member's backup stays as it was";
        EXPECT_EQ(ReadBytes(club + "/s.bl~"), "the club's series");
    }
}

// A backup that must be copied (of a colleague's series) shows no more than the series: its
// permissions, and its group where the user may give it, else no more for the group than for anyone.
TEST(SharedBackup, ACopyShowsNoMoreThanItsSeries)
{
    Accounts accounts;
    if (!FindAccounts(accounts)) {
        GTEST_SKIP() << "only root can play the club's members";
    }
    const Account& member = accounts.member;
    const struct {
        const char* what;
        unsigned mode;
        bool outsiderCopies; // else the superuser does
        unsigned copyMode;
    } cases[] = {
        {"a private series copied by the superuser", 0600, false, 0600},
        {"a series the club may write, copied by someone outside it", 0664, true, 0604},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const km::test::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
        const std::string shared = dir.file("shared");
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const std::string series = shared + "/s.blw";
        WriteBytes(series, "the member's series");
        ASSERT_EQ(::chown(series.c_str(), member.uid, member.gid), 0);
        ASSERT_EQ(::chmod(series.c_str(), c.mode), 0);
        const mode_t umask = ::umask(022);
        const auto copy = [&] {
            files::BackupOfFile backup;
            if (backup.make(series, shared + "/s.bl~").failed() || !backup.made()) {
                return 1;
            }
            struct stat made {};
            if (::lstat((shared + "/s.bl~").c_str(), &made) != 0) {
                return 2;
            }
            const bool groupKept = made.st_gid == member.gid;
            return ((made.st_mode & 07777) == c.copyMode ? 0 : 4) | (groupKept == !c.outsiderCopies ? 0 : 8);
        };
        const int seen =
            c.outsiderCopies ? km::test::AsUser(accounts.outsider.uid, accounts.outsider.gid, {}, copy) : copy();
        ::umask(umask);
        EXPECT_EQ(seen, 0) << "1: no backup, 4: its permissions, 8: its group";
        EXPECT_EQ(Names(shared), std::vector<std::string>{"s.blw"}) << "the backup goes with its save";
    }
}

// The backup is removed from the folder it was made in, and only while it is the file made there: a
// link of the folder pointed elsewhere meanwhile, or a file of that name put in its place, stays.
TEST(SharedBackup, WhatASaveMadeIsWhatItRemovesInTheFolderItFound)
{
    for (const bool replacedMeanwhile : {false, true}) {
        SCOPED_TRACE(replacedMeanwhile ? "the backup's name taken by another file" : "the folder's link pointed away");
        const km::test::TempDir dir;
        fs::create_directory(dir.file("real"));
        fs::create_directory(dir.file("other"));
        fs::create_directory_symlink("real", dir.file("shared"));
        WriteBytes(dir.file("real/s.blw"), "the series");
        WriteBytes(dir.file("other/s.bl~"), "somebody's file");
        files::BackupOfFile backup;
        ASSERT_FALSE(backup.make(dir.file("shared/s.blw"), dir.file("shared/s.bl~")).failed());
        ASSERT_TRUE(backup.made());
        EXPECT_EQ(ReadBytes(dir.file("real/s.bl~")), "the series");
        fs::remove(dir.file("shared"));
        fs::create_directory_symlink("other", dir.file("shared"));
        if (replacedMeanwhile) {
            WriteBytes(dir.file("real/t"), "a file put there");
            fs::rename(dir.file("real/t"), dir.file("real/s.bl~"));
        }
        backup.remove();
        EXPECT_EQ(ReadBytes(dir.file("other/s.bl~")), "somebody's file");
        EXPECT_EQ(fs::exists(dir.file("real/s.bl~")), replacedMeanwhile);
    }
}

} // namespace
