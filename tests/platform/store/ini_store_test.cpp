#include "platform/store/ini_store.h"

#include "platform/store/lock_file.h"

#include "platform/files/file_io.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string_view>
#include <thread>

namespace {

using km::test::ReadBytes;
using km::test::TempDir;
using platform::store::IniStore;

using km::test::WriteBytes;

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

struct RoundTripCase {
    const char* what;
    std::string value;
};

class IniStoreRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(IniStoreRoundTrip, ValueReadsBackAsWritten)
{
    TempDir dir;
    IniStore store(dir.file("settings.ini"));
    ASSERT_TRUE(store.write("Options", "Value", GetParam().value));
    EXPECT_EQ(store.read("Options", "Value"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniStoreRoundTrip,
    testing::Values(RoundTripCase{"plain", "hello world"}, RoundTripCase{"empty", ""},
                    RoundTripCase{"leading blanks", "   indented"}, RoundTripCase{"trailing blank", "x "},
                    RoundTripCase{"quoted", "\"in quotes\""}, RoundTripCase{"equals sign", "a=b=c"},
                    RoundTripCase{"semicolon", "; not a comment"}, RoundTripCase{"looks typed", "dword:00000005"},
                    RoundTripCase{"windows-1252", "Caf\xe9 \x80 5"}, RoundTripCase{"long", std::string(3000, 'x')}),
    [](const testing::TestParamInfo<RoundTripCase>& param) {
        std::string name;
        for (const char* p = param.param.what; *p != '\0'; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(IniStore, MissingFileSectionOrKeyReadsAsNothing)
{
    TempDir dir;
    IniStore store(dir.file("settings.ini"));
    EXPECT_FALSE(store.read("Options", "Value"));
    ASSERT_TRUE(store.write("Options", "Value", "1"));
    EXPECT_FALSE(store.read("Other", "Value"));
    EXPECT_FALSE(store.read("Options", "Other"));
}

TEST(IniStore, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    TempDir dir;
    IniStore store(dir.file("settings.ini"));
    ASSERT_TRUE(store.write("PickList", "Pick1", "a"));
    ASSERT_TRUE(store.write("PICKLIST", "PICK1", "b"));
    ASSERT_TRUE(store.write("picklist", "Pick2", "c"));
    EXPECT_EQ(store.read("picklist", "pick1"), "b");
    EXPECT_EQ(store.sections(), std::vector<std::string>{"PickList"});
    const std::vector<std::pair<std::string, std::string>> expected{{"Pick1", "b"}, {"Pick2", "c"}};
    EXPECT_EQ(store.values("PickList"), expected);
}

TEST(IniStore, ValuesGoIntoTheirSectionAndOtherLinesStay)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    WriteBytes(path, "; kept comment\r\n[Win]\r\nWinseriesx=10\r\n\r\n[Options]\r\nLocale=\r\n");
    IniStore store(path);
    ASSERT_TRUE(store.write("Win", "Winseriesy", "20"));
    ASSERT_TRUE(store.write("New", "Key", "v"));
    EXPECT_EQ(ReadBytes(path),
              "; kept comment\n[Win]\nWinseriesx=10\nWinseriesy=20\n\n[Options]\nLocale=\n\n[New]\nKey=v\n");
}

TEST(IniStore, ValueInTheFormOfANumberOrBinaryIsNotAText)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    WriteBytes(path, "[Remember]\nNewnumraces=dword:00000005\nBlob=hex:01,02\nQuoted=\"dword:00000005\"\n");
    IniStore store(path);
    EXPECT_FALSE(store.read("Remember", "Newnumraces"));
    EXPECT_FALSE(store.read("Remember", "Blob"));
    EXPECT_EQ(store.read("Remember", "Quoted"), "dword:00000005");
}

TEST(IniStore, FileFromWindowsInItsOwnCodePageReads)
{
    TempDir dir;
    const std::string path = dir.file("keelmark.ini");
    WriteBytes(path, "[Options]\r\nClub=Caf\xe9 Royal\r\n");
    EXPECT_EQ(IniStore(path).read("options", "club"), "Caf\xe9 Royal");
}

TEST(IniStore, FileIsUtf8)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    ASSERT_TRUE(IniStore(path).write("Options", "Club", "Caf\xe9"));
    EXPECT_EQ(ReadBytes(path), "[Options]\nClub=Caf\xc3\xa9\n");
}

struct RefusedCase {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
};

class IniStoreRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(IniStoreRefuses, WriteThatCannotBeReadBackLeavesTheFileAlone)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    IniStore store(path);
    ASSERT_TRUE(store.write("Options", "Key", "old"));
    const std::string before = ReadBytes(path);
    EXPECT_FALSE(store.write(GetParam().section, GetParam().key, GetParam().value)) << GetParam().what;
    EXPECT_EQ(ReadBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Names, IniStoreRefuses,
                         testing::Values(RefusedCase{"line break in value", "Options", "Key", "a\nb"},
                                         RefusedCase{"carriage return in value", "Options", "Key", "a\rb"},
                                         RefusedCase{"equals in key", "Options", "a=b", "v"},
                                         RefusedCase{"bracket in section", "Opt]ions", "Key", "v"},
                                         RefusedCase{"empty key", "Options", "", "v"},
                                         RefusedCase{"blank section", "  ", "Key", "v"},
                                         RefusedCase{"key that reads as a section", "Options", "[Key", "v"},
                                         RefusedCase{"key that reads as a comment", "Options", ";Key", "v"}));

TEST(IniStore, ReadOnlyStoreRefusesWrites)
{
    TempDir dir;
    const std::string path = dir.file("machine.ini");
    WriteBytes(path, "[Install]\nDate=2024-05-01\n");
    IniStore store(path, {.readOnly = true, .userOnly = false});
    EXPECT_FALSE(store.write("Install", "Date", "today"));
    EXPECT_FALSE(store.remove("Install", "Date"));
    EXPECT_EQ(store.read("Install", "Date"), "2024-05-01");
}

TEST(IniStore, RemoveDropsOnlyThatKey)
{
    TempDir dir;
    IniStore store(dir.file("settings.ini"));
    ASSERT_TRUE(store.write("Picklist", "Pick1", "a"));
    ASSERT_TRUE(store.write("Picklist", "Pick2", "b"));
    EXPECT_TRUE(store.remove("picklist", "PICK1"));
    EXPECT_FALSE(store.read("Picklist", "Pick1"));
    EXPECT_EQ(store.read("Picklist", "Pick2"), "b");
    EXPECT_TRUE(store.remove("Picklist", "Absent"));
}

// Sets and removals gathered in a change set reach the file in one replacement; a key changed twice
// counts by its last change; lines the changes do not touch stay as they were.
TEST(IniStore, ChangeSetIsAppliedInOneReplacement)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    IniStore store(path);
    ASSERT_TRUE(store.write("Options", "Gone", "1"));
    ASSERT_TRUE(store.write("Options", "Kept", "2"));

    platform::store::ChangeSet changes;
    changes.set("Options", "New", "first");
    changes.set("OPTIONS", "new", "second");
    changes.remove("options", "GONE");
    changes.set("Win", "Pos", "3");
    changes.remove("Win", "Absent");
    ASSERT_NE(changes.find("options", "NEW"), nullptr);
    EXPECT_EQ(*changes.find("options", "NEW"), "second");
    ASSERT_NE(changes.find("Options", "Gone"), nullptr);
    EXPECT_FALSE(changes.find("Options", "Gone")->has_value());
    EXPECT_EQ(changes.find("Options", "Kept"), nullptr);

    const long before = platform::store::FileReplacements();
    ASSERT_TRUE(store.apply(changes));
    EXPECT_EQ(platform::store::FileReplacements() - before, 1);
    EXPECT_EQ(ReadBytes(path), "[Options]\nKept=2\nNew=second\n\n[Win]\nPos=3\n");
}

TEST(IniStore, ChangesThatLeaveTheFileAsItIsDoNotReplaceIt)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    IniStore store(path, {.readOnly = false, .userOnly = true});
    ASSERT_TRUE(store.write("Options", "Key", "same"));
    chmod(path.c_str(), 0644);
    const long before = platform::store::FileReplacements();
    EXPECT_TRUE(store.write("options", "KEY", "same"));
    EXPECT_TRUE(store.remove("Options", "Absent"));
    EXPECT_EQ(platform::store::FileReplacements(), before);
    // Still made the owner's alone.
    EXPECT_EQ(ModeOf(path), 0600u);
}

// One change the file cannot take refuses the whole set.
TEST(IniStore, ChangeSetWithAnUnwritableValueChangesNothing)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    IniStore store(path);
    ASSERT_TRUE(store.write("Options", "Key", "old"));
    platform::store::ChangeSet changes;
    changes.set("Options", "Key", "new");
    changes.set("Options", "Bad", "line\nbreak");
    EXPECT_FALSE(store.apply(changes));
    EXPECT_EQ(store.read("Options", "Key"), "old");
}

TEST(IniStore, UserOnlyFileAndTheFolderItCreatesAreTheOwnersAlone)
{
    TempDir dir;
    const std::string folder = dir.file("config/Keelmark");
    const std::string path = folder + "/registry.ini";
    ASSERT_TRUE(IniStore(path, {.readOnly = false, .userOnly = true}).write("Options", "FtpPass", "x"));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(folder), 0700u);

    // A file that others could read becomes the owner's alone at the next write.
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(IniStore(path, {.readOnly = false, .userOnly = true}).write("Options", "FtpPass", "y"));
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST(IniStore, FailedWriteLeavesThePreviousFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    IniStore store(path);
    ASSERT_TRUE(store.write("Options", "Small", "kept"));
    const std::string before = ReadBytes(path);

    // The system lets no file grow past 4 KB: the new file fails half-way through.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = store.write("Options", "Big", std::string(20000, 'x'));
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(store.read("Options", "Small"), "kept");
    EXPECT_FALSE(store.read("Options", "Big"));
}

TEST(IniStore, FileThatCannotBeReadIsNotReplaced)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    IniStore store(path);
    ASSERT_TRUE(store.write("Options", "Kept", "1"));
    chmod(path.c_str(), 0200);
    EXPECT_FALSE(store.write("Options", "New", "2"));
    chmod(path.c_str(), 0600);
    EXPECT_EQ(store.read("Options", "Kept"), "1");
    EXPECT_FALSE(store.read("Options", "New"));
}

// A FIFO under a settings file's name (in a folder another program could write into) is no
// settings file: reading finds nothing at once instead of waiting for a writer for good, and a
// write leaves it as it is.
TEST(IniStore, AFifoIsNeitherReadNorReplaced)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A reader that waits on the FIFO is let go after a while, so that the test fails instead of
    // waiting without end.
    std::atomic<bool> done = false;
    std::thread letGo([&] {
        for (int k = 0; k < 3000 && !done; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (!done) {
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    IniStore store(path);
    const auto read = store.read("Options", "Kept");
    const auto values = store.values("Options");
    const bool written = store.write("Options", "New", "2");
    done = true;
    letGo.join();
    EXPECT_FALSE(read);
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(written);
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::fifo);
}

TEST(IniStore, ReaderNeverSeesHalfAFile)
{
    TempDir dir;
    IniStore store(dir.file("settings.ini"));
    // The last section's key is only found when the whole file was read.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(store.write("Section" + std::to_string(i), "Key", std::string(200, 'a')));
    }
    ASSERT_TRUE(store.write("Last", "Key", "0"));

    std::atomic<bool> done{false};
    std::atomic<int> misses{0};
    std::thread reader([&] {
        IniStore readerStore(store.path());
        while (!done) {
            if (!readerStore.read("Last", "Key")) {
                ++misses;
            }
        }
    });
    for (int i = 1; i <= 200; ++i) {
        store.write("Section" + std::to_string(i % 40), "Key", std::string(static_cast<std::size_t>(150 + i), 'b'));
        store.write("Last", "Key", std::to_string(i));
    }
    done = true;
    reader.join();
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(store.read("Last", "Key"), "200");
}

TEST(IniStoreLock, LockFileLeftByAWriterThatDiedDoesNotStopTheNext)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    WriteBytes(path + ".lock", "4242\n");
    ASSERT_TRUE(IniStore(path).write("Options", "Key", "1"));
    EXPECT_EQ(IniStore(path).read("Options", "Key"), "1");
    EXPECT_FALSE(std::filesystem::exists(path + ".lock")) << "the lock is let go with its file";
}

// Only a regular file serves as the lock file. A link under its name is not followed (a lock made
// through it would be a file where it points), and a FIFO or a folder there stays as it is (a FIFO
// was once taken for the lock file and removed as the lock was let go). The lock fails at once, and
// so does the write: the settings file is not written without its lock, and stays as it was.
TEST(IniStoreLock, SomethingOtherThanARegularFileUnderTheLocksNameFailsTheWriteAndStays)
{
    enum class Kind { Link, Fifo, Folder };
    struct Case {
        const char* what;
        Kind kind;
        std::filesystem::file_type stays;
    };
    const Case cases[] = {{"a link to where nothing is yet", Kind::Link, std::filesystem::file_type::symlink},
                          {"a FIFO", Kind::Fifo, std::filesystem::file_type::fifo},
                          {"a folder", Kind::Folder, std::filesystem::file_type::directory}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("settings.ini");
        const std::string lock = path + ".lock";
        WriteBytes(path, "[Options]\nKept=1\n");
        switch (c.kind) {
        case Kind::Link:
            std::filesystem::create_symlink(dir.file("made-through-the-link"), lock);
            break;
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(lock);
            break;
        }
        EXPECT_FALSE(platform::store::LockFile(lock).tryLock(0));
        EXPECT_FALSE(IniStore(path).write("Options", "New", "2"));
        EXPECT_EQ(ReadBytes(path), "[Options]\nKept=1\n");
        EXPECT_EQ(std::filesystem::symlink_status(lock).type(), c.stays);
        EXPECT_FALSE(std::filesystem::exists(dir.file("made-through-the-link")));
    }
}

TEST(IniStoreLock, OneHolderAtATime)
{
    TempDir dir;
    const std::string name = dir.file("settings.ini.lock");
    platform::store::LockFile first(name);
    platform::store::LockFile second(name);
    ASSERT_TRUE(first.tryLock(0));
    EXPECT_FALSE(second.tryLock(0));
    first.unlock();
    EXPECT_TRUE(second.tryLock(0));

    // A holder outside this object (another process's flock on the same file) keeps it out too.
    second.unlock();
    const int other = open(name.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    EXPECT_FALSE(first.tryLock(20));
    close(other); // as the system does for a process that ends
    EXPECT_TRUE(first.tryLock(0));
}

TEST(IniStoreLock, WriterWaitsForTheHolderAndThenWrites)
{
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    platform::store::LockFile holder(path + ".lock");
    ASSERT_TRUE(holder.tryLock(0));
    std::atomic<bool> written{false};
    std::thread writer([&] { written = IniStore(path).write("Options", "Key", "waited"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(IniStore(path).read("Options", "Key")) << "written while the lock was held";
    holder.unlock();
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(IniStore(path).read("Options", "Key"), "waited");
}

// Another program holds the lock that saves take in the settings' folder (the folder of a portable
// Keelmark, beside a series): the store, whose own lock keeps its writers apart, writes at once.
TEST(IniStoreLock, AHeldFolderHoldsNoSettingBack)
{
    TempDir dir;
    const std::string path = dir.file("keelmark.ini");
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    EXPECT_TRUE(IniStore(path).write("Options", "Key", "written"));
    close(folder);
    EXPECT_EQ(IniStore(path).read("Options", "Key"), "written");
}

// Nor does the store wait for that lock when another save of this program holds it: the window that
// writes a setting would freeze for as long as it waited. The other save holds the lock paused
// between its last look at the settings file and its rename, and lets it go only as the store's
// commit finds it taken and is about to wait. A commit that then waited would take the lock and hold
// it through its own last look, where a third save of the file comes: that save finds the lock free
// only if the store's commit went on at once.
TEST(IniStoreLock, ASaveHoldingTheFoldersLockHoldsNoSettingBack)
{
    namespace pf = platform::files;
    TempDir dir;
    const std::string path = dir.file("keelmark.ini");
    const auto save = [&path](std::string_view bytes) {
        pf::OutputFile file;
        pf::FileError error = file.create(path);
        if (!error.failed()) {
            error = file.write(bytes);
        }
        return error.failed() ? error : file.commit();
    };
    std::promise<void> holding;
    std::promise<void> letGo;
    std::thread holder;
    const auto release = [&] {
        if (holder.joinable()) {
            letGo.set_value();
            holder.join();
        }
    };
    bool foundTaken = false;
    std::optional<pf::FileError> third;
    std::optional<pf::ScopedAtLastLook> seam;
    seam.emplace(
        path,
        [&] {
            // The store's commit is next: its last look meets the third save, and finding this lock
            // taken lets this save go on.
            seam.emplace(
                path, [&] { third = save("[Third]\n"); },
                [&] {
                    foundTaken = true;
                    release();
                });
            holding.set_value();
            letGo.get_future().wait();
        },
        [] {});
    holder = std::thread([&] { (void)save("[Holder]\n"); });
    const bool held = holding.get_future().wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    const bool written = held && IniStore(path).write("Options", "Key", "at once");
    release();
    ASSERT_TRUE(held) << "the other save never took its last look";
    EXPECT_TRUE(written);
    EXPECT_TRUE(foundTaken) << "the store's commit never met the other save's lock";
    ASSERT_TRUE(third.has_value()) << "the store's commit took no last look";
    EXPECT_FALSE(third->failed()) << "the store's commit waited for the lock, and took it: " << third->reason();
    EXPECT_EQ(IniStore(path).read("Options", "Key"), "at once");
}

TEST(IniStore, FolderThatCannotBeMadeFailsTheWrite)
{
    TempDir dir;
    WriteBytes(dir.file("file"), "not a folder");
    EXPECT_FALSE(IniStore(dir.file("file/sub/settings.ini")).write("Options", "Key", "1"));
}

TEST(IniStore, UserOnlyStoreMakesEveryMissingFolderTheOwnersAlone)
{
    TempDir dir;
    const std::string path = dir.file("config/Keelmark/registry.ini");
    ASSERT_TRUE(IniStore(path, {.readOnly = false, .userOnly = true}).write("Options", "Key", "1"));
    EXPECT_EQ(ModeOf(dir.file("config")), 0700u);
    EXPECT_EQ(ModeOf(dir.file("config/Keelmark")), 0700u);
}

struct DocumentsCase {
    const char* name;
    const char* userDirs; // user-dirs.dirs, nullptr: none
    const char* variable; // XDG_DOCUMENTS_DIR, nullptr: unset
    const char* folder;   // below the home folder
};

class DocumentsFolder : public testing::TestWithParam<DocumentsCase> {};

TEST_P(DocumentsFolder, IsTheOneTheDesktopNames)
{
    const DocumentsCase& c = GetParam();
    TempDir dir;
    ScopedEnv home("HOME", dir.path());
    ScopedEnv config("XDG_CONFIG_HOME", dir.file("config"));
    ScopedEnv variable("XDG_DOCUMENTS_DIR", c.variable != nullptr ? dir.path() + c.variable : "");
    std::filesystem::create_directories(dir.file("config"));
    if (c.userDirs != nullptr) {
        std::string text = c.userDirs;
        for (auto at = text.find("@HOME@"); at != std::string::npos; at = text.find("@HOME@")) {
            text.replace(at, 6, dir.path());
        }
        WriteBytes(dir.file("config/user-dirs.dirs"), text);
    }
    std::filesystem::create_directories(dir.path() + c.folder);
    EXPECT_EQ(platform::store::UserDocumentsFolder(), dir.path() + c.folder);
    // A folder that is not there is no documents folder.
    std::filesystem::remove(dir.path() + c.folder);
    EXPECT_EQ(platform::store::UserDocumentsFolder(), "");
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, DocumentsFolder,
    testing::Values(DocumentsCase{"Default", nullptr, nullptr, "/Documents"},
                    DocumentsCase{"HomeRelative",
                                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
                                  nullptr, "/Papers"},
                    DocumentsCase{"FullNameUnquotedWithSlash", "XDG_DOCUMENTS_DIR=@HOME@/Work/\r\n", nullptr, "/Work"},
                    DocumentsCase{"LastLineCounts", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n",
                                  nullptr, "/B"},
                    DocumentsCase{"FileBeforeVariable", "XDG_DOCUMENTS_DIR=\"$HOME/File\"\n", "/Variable", "/File"},
                    DocumentsCase{"VariableWithoutTheLine", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/Variable",
                                  "/Variable"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SettingsStore, UserTreeLivesInTheConfigFolder)
{
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.path());
    EXPECT_EQ(platform::store::RegistryStore().path(), dir.path() + "/Keelmark/registry.ini");
    {
        ScopedEnv noXdg("XDG_CONFIG_HOME", "");
        ScopedEnv home("HOME", dir.path());
        EXPECT_EQ(platform::store::RegistryStore().path(), dir.path() + "/.config/Keelmark/registry.ini");
    }
}

TEST(SettingsStore, PortableModeUsesTheFileBesideTheProgram)
{
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.file("config"));
    platform::store::SetProgramFolder(dir.path() + "/");
    platform::store::SetPortableMode(true);
    EXPECT_EQ(platform::store::SettingsStore().path(), dir.path() + "/keelmark.ini");
    // A program folder pointed elsewhere afterwards leaves the settings where they are.
    platform::store::SetProgramFolder(dir.file("templates"));
    EXPECT_EQ(platform::store::SettingsStore().path(), dir.path() + "/keelmark.ini");
    platform::store::SetPortableMode(false);
    EXPECT_EQ(platform::store::SettingsStore().path(), dir.file("config") + "/Keelmark/registry.ini");
}

} // namespace
