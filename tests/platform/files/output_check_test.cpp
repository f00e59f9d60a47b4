// The check an output file's commit asks just before the new file takes the target's name: it is
// given the stamp of what was written, which is the target's once the new file is in place, and
// it is asked again when another writer came while it was asked. The lock around the last look and
// the rename, which another program may hold.
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/file_stamp.h"
#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace files = platform::files;
using files::FileStamp;

using km::test::WriteBytes;

// The names in a folder, sorted (hidden ones too).
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Another program replaces the file as a whole: a new file renamed over it.
void AnotherWriterReplaces(const std::string& file, const std::string& bytes)
{
    WriteBytes(file + ".other", bytes);
    std::filesystem::rename(file + ".other", file);
}

// How a file is written: the stamp handed to the check is the one the file has once in place.
struct Written {
    const char* how;
    bool asNewFile; // by createNew, which takes a name only while it is free
    std::size_t bytes;
};

void PrintTo(const Written& written, std::ostream* out)
{
    *out << written.how;
}

class NewFileStamps : public ::testing::TestWithParam<Written> {};

TEST_P(NewFileStamps, AreTheStampOfTheFileOnceInPlace)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    std::string bytes;
    for (std::size_t n = 0; bytes.size() < GetParam().bytes; ++n) {
        bytes += "\"compsailno\",\"GBR " + std::to_string(n) + "\",\"" + std::to_string(n) + "\",\"\"\r\n";
    }
    files::OutputFile out;
    if (GetParam().asNewFile) {
        ASSERT_FALSE(out.createNew(file).failed());
    } else {
        WriteBytes(file, "old");
        ASSERT_FALSE(out.create(file).failed());
    }
    ASSERT_FALSE(out.write(bytes).failed());
    FileStamp written;
    ASSERT_FALSE(out.commit([&written](const files::OutputFile::Written& ours) {
                        written = ours.stamp();
                        return true;
                    })
                     .failed());
    EXPECT_TRUE(written.readable);
    EXPECT_EQ(written.size, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(written, files::StampOfFile(file));
    EXPECT_EQ(km::test::ReadBytes(file), bytes);
}

// Several megabytes: more than the output's buffer, and many chunks of the stamp's reading.
INSTANTIATE_TEST_SUITE_P(OutputFileCheck, NewFileStamps,
                         ::testing::Values(Written{"over a file", false, 100},
                                           Written{"over a file, several megabytes", false, 5'700'000},
                                           Written{"as a new file", true, 100}));

// The new file is read back only for a check that asks for its stamp, and then once, however often
// the check is asked (here: again after another writer came while it was asked) and asks.
TEST(OutputFileCheck, ReadsTheNewFileBackOnlyWhenTheCheckAsksAndThenOnce)
{
    for (const bool asks : {false, true}) {
        SCOPED_TRACE(asks ? "a check that asks for the stamp" : "a check that does not");
        const km::test::TempDir dir;
        const std::string file = dir.file("club.blw");
        WriteBytes(file, "first");
        files::OutputFile out;
        ASSERT_FALSE(out.create(file).failed());
        ASSERT_FALSE(out.write(std::string(200'000, 'x')).failed());
        int asked = 0;
        const long before = files::OutputReadBacks();
        ASSERT_FALSE(out.commit([&](const files::OutputFile::Written& written) {
                            if (asks) {
                                EXPECT_EQ(written.stamp().size, 200'000);
                                EXPECT_EQ(written.stamp().size, 200'000);
                            }
                            if (++asked == 1) {
                                AnotherWriterReplaces(file, "second");
                            }
                            return true;
                        })
                         .failed());
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(files::OutputReadBacks() - before, asks ? 1 : 0);
    }
}

TEST(OutputFileCheck, ThatKeepsTheTargetLeavesItAndNothingElse)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "theirs");
    files::OutputFile out;
    ASSERT_FALSE(out.create(file).failed());
    ASSERT_FALSE(out.write("ours").failed());
    EXPECT_EQ(out.commit([](const files::OutputFile::Written&) { return false; }).code, files::kTargetKept);
    EXPECT_EQ(km::test::ReadBytes(file), "theirs");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

// The test seam plays another writer just before the check and just after the rename; a writer
// that comes while the check is asked (the user answering a question) has it asked again, and the
// new file goes in place only once the target stayed as the check last saw it.
TEST(OutputFileCheck, IsAskedAgainWhenAnotherWriterCameWhileItWasAsked)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "first");
    std::vector<std::string> seen; // what each step found at the file
    const files::ScopedAroundRename around(
        file,
        [&] {
            seen.push_back("before: " + km::test::ReadBytes(file));
            AnotherWriterReplaces(file, "second");
        },
        [&] {
            seen.push_back("after: " + km::test::ReadBytes(file));
            AnotherWriterReplaces(file, "fourth");
        });
    files::OutputFile out;
    ASSERT_FALSE(out.create(file).failed());
    ASSERT_FALSE(out.write("ours").failed());
    ASSERT_FALSE(out.commit([&](const files::OutputFile::Written&) {
                        seen.push_back("check: " + km::test::ReadBytes(file));
                        if (seen.size() == 2) {
                            AnotherWriterReplaces(file, "third");
                        }
                        return true;
                    })
                     .failed());
    EXPECT_EQ(seen, (std::vector<std::string>{"before: first", "check: second", "check: third", "after: ours"}));
    EXPECT_EQ(km::test::ReadBytes(file), "fourth");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

// An instance's check, as the program's save asks it: the file may be replaced while it is as the
// instance last saw it; when another writer came, the user is asked and keeps that writer's file.
struct Instance {
    FileStamp seen;
    int asked = 0;

    files::OutputFile::ReplaceCheck check(const std::string& file)
    {
        return [this, file](const files::OutputFile::Written&) {
            if (files::StampOfFile(file) == seen) {
                return true;
            }
            ++asked;
            return false;
        };
    }
};

// What became of two saves of one file at the same moment.
struct TwoSaves {
    int firstAsked = 0;
    int secondAsked = 0;
    long firstCode = -1;
    long secondCode = -1;

    // As a small number, for a save run by another user in a process of its own.
    int packed() const
    {
        const auto code = [](long c) { return c == 0 ? 0 : c == files::kTargetKept ? 1 : 2; };
        return std::min(firstAsked, 1) | std::min(secondAsked, 1) << 1 | code(firstCode) << 2 | code(secondCode) << 4;
    }
    static TwoSaves unpacked(int bits)
    {
        const auto code = [](int c) { return c == 0 ? 0L : c == 1 ? files::kTargetKept : 99L; };
        return {bits & 1, bits >> 1 & 1, code(bits >> 2 & 3), code(bits >> 4 & 3)};
    }
};

// Two instances save one file at the same moment: the second one comes just after the first took its
// last look at the file and before its rename. Stepped by the test seam, not by time: the first goes
// on once the second waits for the lock (or, without the lock, has saved).
TwoSaves TwoSavesAtTheSameMoment(const std::string& file)
{
    Instance first{files::StampOfFile(file)};
    Instance second{files::StampOfFile(file)};

    std::mutex mutex;
    std::condition_variable changed;
    bool secondWaitsOrEnded = false;
    std::optional<files::FileError> secondResult;
    std::thread secondSave;
    const auto secondGoesOn = [&] {
        const std::lock_guard lock(mutex);
        secondWaitsOrEnded = true;
        changed.notify_all();
    };
    const files::ScopedAtLastLook atLastLook(
        file,
        [&] {
            secondSave = std::thread([&] {
                files::OutputFile out;
                files::FileError result = out.create(file);
                if (!result.failed()) {
                    result = out.write("second's");
                }
                if (!result.failed()) {
                    result = out.commit(second.check(file));
                }
                {
                    const std::lock_guard lock(mutex);
                    secondResult = result;
                }
                secondGoesOn();
            });
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return secondWaitsOrEnded; });
        },
        secondGoesOn);

    files::OutputFile out;
    files::FileError firstResult = out.create(file);
    if (!firstResult.failed()) {
        firstResult = out.write("first's");
    }
    if (!firstResult.failed()) {
        firstResult = out.commit(first.check(file));
    }
    if (secondSave.joinable()) {
        secondSave.join();
    }
    return {first.asked, second.asked, firstResult.code, secondResult ? secondResult->code : -1};
}

// Where the two save: a folder as usual, or one its user may write but not read (a drop folder),
// whose lock cannot be taken; the file there or not yet. Of the two saves one is asked and keeps the
// other's file, never neither; where the lock binds them, the later one.
struct SaveCase {
    const char* what;
    bool folderReadable;
    bool fileThere;
    bool laterAsked; // else the earlier one: the later renamed first
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.what;
}

class TwoSavesAtOnce : public ::testing::TestWithParam<SaveCase> {};

TEST_P(TwoSavesAtOnce, OneIsAskedAndKeepsTheOthersFile)
{
    const SaveCase& c = GetParam();
    const km::test::TempDir dir;
    const std::string folder = dir.file("club");
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/club.blw";
    if (c.fileThere) {
        WriteBytes(file, "as both read it");
    }
    TwoSaves saves;
    if (c.folderReadable) {
        saves = TwoSavesAtTheSameMoment(file);
    } else if (km::test::StrangerAvailable()) {
        // The superuser reads every folder: the saves run as another user, whose folder it is.
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
        ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        if (c.fileThere) {
            ASSERT_EQ(::chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
        const int bits = km::test::AsStranger(
            [&] { return ::opendir(folder.c_str()) == nullptr ? TwoSavesAtTheSameMoment(file).packed() : 127; });
        ASSERT_GE(bits, 0) << "the other user could not save there";
        ASSERT_NE(bits, 127) << "the other user could read the folder";
        saves = TwoSaves::unpacked(bits);
    } else {
        ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
        saves = TwoSavesAtTheSameMoment(file);
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    }
    const TwoSaves asked = c.laterAsked ? TwoSaves{0, 1, 0, files::kTargetKept} : TwoSaves{1, 0, files::kTargetKept, 0};
    EXPECT_EQ(saves.packed(), asked.packed())
        << "first asked " << saves.firstAsked << ", second asked " << saves.secondAsked << ", first's result "
        << saves.firstCode << ", second's " << saves.secondCode;
    EXPECT_EQ(km::test::ReadBytes(file), c.laterAsked ? "first's" : "second's");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"club.blw"});
}

INSTANTIATE_TEST_SUITE_P(OutputFileCheck, TwoSavesAtOnce,
                         ::testing::Values(SaveCase{"a folder as usual", true, true, true},
                                           SaveCase{"a folder as usual, the file new", true, false, true},
                                           SaveCase{"a folder its user may write but not read", false, true, true},
                                           SaveCase{"a folder its user may write but not read, the file new", false,
                                                    false, false}));

// Waits until the file system's clock has moved past the time `file`'s status last changed, so that
// a change made now gives it another: a wait for the clock, not a guess of how long it takes.
void WaitForTheClockToPass(const std::string& file, const std::string& probe)
{
    struct stat of {};
    ASSERT_EQ(::stat(file.c_str(), &of), 0);
    for (;;) {
        WriteBytes(probe, "tick");
        struct stat now {};
        ASSERT_EQ(::stat(probe.c_str(), &now), 0);
        if (now.st_ctim.tv_sec != of.st_ctim.tv_sec || now.st_ctim.tv_nsec != of.st_ctim.tv_nsec) {
            break;
        }
    }
    std::filesystem::remove(probe);
}

// Another program rewrites the file in place at the same size and puts its modification time back,
// just after the check has read the file and found it unchanged: the last look before the rename
// still sees it (by the time its status changed), and the check is asked again.
TEST(OutputFileCheck, SeesARewriteInPlaceWithItsTimePutBackAfterTheCheckReadTheFile)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "as read");
    Instance instance{files::StampOfFile(file)};
    WaitForTheClockToPass(file, dir.file("probe"));

    files::OutputFile out;
    ASSERT_FALSE(out.create(file).failed());
    ASSERT_FALSE(out.write("ours").failed());
    int checks = 0;
    const auto check = instance.check(file);
    const files::FileError result = out.commit([&](const files::OutputFile::Written& written) {
        const bool answer = check(written);
        if (++checks == 1) {
            struct stat before {};
            ::stat(file.c_str(), &before);
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            EXPECT_EQ(::pwrite(fd, "AS READ", 7, 0), 7);
            const timespec times[2] = {before.st_atim, before.st_mtim};
            EXPECT_EQ(::futimens(fd, times), 0);
            ::close(fd);
        }
        return answer;
    });
    EXPECT_EQ(result.code, files::kTargetKept);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(instance.asked, 1);
    EXPECT_EQ(km::test::ReadBytes(file), "AS READ");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

// ---- another program holds the lock and does not let go -----------------------------------------
// A commit waits for it a while (kLockPatience), never for ever, and then does what its caller says:
// refuses, leaving the file as it was and nothing of its own beside it, or replaces the file all the
// same, still asking its check when another writer came meanwhile.

// The folder's lock, held as another process holds it: a lock of an open folder of its own, which
// binds this process's commits as another process's lock does (flock locks belong to each opening).
class HeldFolder {
public:
    explicit HeldFolder(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldFolder() { letGo(); }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    void letGo()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

files::FileError Save(const std::string& file, const std::string& bytes, files::HeldLock whenHeld,
                      const files::OutputFile::ReplaceCheck& check = {})
{
    files::OutputFile out;
    if (files::FileError error = out.create(file); error.failed()) {
        return error;
    }
    if (files::FileError error = out.write(bytes); error.failed()) {
        return error;
    }
    return out.commit(check, whenHeld);
}

TEST(HeldLock, IsWaitedForAWhileThenTheSaveIsRefusedAndTheFileLeftAsItWas)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "theirs");
    const HeldFolder held(dir.path());
    const files::FileError result = Save(file, "ours", files::HeldLock::Refuse);
    EXPECT_EQ(result.code, files::kSharingViolation);
    EXPECT_EQ(result.reason(), "Sharing Violation (another program holds its folder)");
    EXPECT_EQ(km::test::ReadBytes(file), "theirs");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

// A holder that lets go while the commit waits: the commit takes the lock and replaces the file.
TEST(HeldLock, LetGoWhileTheSaveWaitsLetsTheSaveGoOn)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "theirs");
    HeldFolder held(dir.path());
    int waited = 0;
    const files::ScopedAtLastLook seam(file, {}, [&] {
        ++waited;
        held.letGo();
    });
    EXPECT_FALSE(Save(file, "ours", files::HeldLock::Refuse).failed());
    EXPECT_EQ(waited, 1);
    EXPECT_EQ(km::test::ReadBytes(file), "ours");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

// Saved all the same, without the lock: the file is replaced, and a writer that came while the lock
// was waited for is still seen by the last look, so that the check is asked about its file.
TEST(HeldLock, ASaveAllTheSameReplacesTheFileAndStillAsksAboutAWriterThatCameMeanwhile)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "as read");
    const HeldFolder held(dir.path());
    EXPECT_FALSE(Save(file, "ours", files::HeldLock::ReplaceAllTheSame).failed());
    EXPECT_EQ(km::test::ReadBytes(file), "ours");

    // The holder saves its own file while this save waits for the lock.
    const files::FileStamp seen = files::StampOfFile(file);
    const files::ScopedAtLastLook seam(file, {}, [&] {
        WriteBytes(file + ".other", "the holder's");
        std::filesystem::rename(file + ".other", file);
    });
    int asked = 0;
    const files::FileError result =
        Save(file, "ours again", files::HeldLock::ReplaceAllTheSame, [&](const files::OutputFile::Written&) {
            ++asked;
            return files::StampOfFile(file) == seen;
        });
    EXPECT_EQ(result.code, files::kTargetKept);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(km::test::ReadBytes(file), "the holder's");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

} // namespace
