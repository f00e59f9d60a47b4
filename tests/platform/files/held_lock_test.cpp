// Another program holds the lock that output files take in a folder around their last look at the
// target and their rename, and does not let go: a commit waits for it a while (kLockPatience), never
// for ever, and then does what its caller says: refuses, leaving the file as it was and nothing of
// its own beside it, or replaces the file all the same, still asking its check when another writer
// came meanwhile.
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/file_stamp.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace files = platform::files;
using files::HeldLock;

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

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

files::FileError Save(const std::string& file, const std::string& bytes, HeldLock whenHeld,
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
    const files::FileError result = Save(file, "ours", HeldLock::Refuse);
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
    EXPECT_FALSE(Save(file, "ours", HeldLock::Refuse).failed());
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
    EXPECT_FALSE(Save(file, "ours", HeldLock::ReplaceAllTheSame).failed());
    EXPECT_EQ(km::test::ReadBytes(file), "ours");

    // The holder saves its own file while this save waits for the lock.
    const files::FileStamp seen = files::StampOfFile(file);
    const files::ScopedAtLastLook seam(file, {}, [&] {
        WriteBytes(file + ".other", "the holder's");
        std::filesystem::rename(file + ".other", file);
    });
    int asked = 0;
    const files::FileError result = Save(file, "ours again", HeldLock::ReplaceAllTheSame, [&](const files::FileStamp&) {
        ++asked;
        return files::StampOfFile(file) == seen;
    });
    EXPECT_EQ(result.code, files::kTargetKept);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(km::test::ReadBytes(file), "the holder's");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

} // namespace
