/*
 * Checks how settings are stored and read back, in the user's registry file, in the portable file
 * of the program folder and in the machine file, and how texts are scrambled for storage. The
 * Settings fixture points these locations at a temporary folder before a test runs and puts a
 * counter in place of the beep. The tests write with PutSetting and then compare GetSetting, the
 * raw bytes on disk or the store itself, so a change made on writing can be told from one made on
 * reading. The batch tests depend on scope: pending settings reach the file when the outermost
 * SettingsBatch is destroyed or FlushSettings is called.
 */
#include "keelmark/services/registry.h"

#include "platform/store/ini_store.h"
#include "platform/ui/dialogs.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace km::services;
using km::test::ReadBytes;
using km::test::TempDir;

using km::test::WriteBytes;

// Each test gets its own configuration folder, program folder and machine file, and counts beeps.
class Settings : public testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string at once, because the setenv below may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            oldXdg_ = old;
        }
        // The configuration folder is named here but not created, so the first PutSetting of a
        // test has to make it together with the Keelmark folder inside.
        setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        SetSettingsLocation(false, dir_.file("program"));
        platform::store::SetMachineSettingsFile(dir_.file("machine.ini"));
        SetSettingsBeep([this] { ++beeps_; });
        std::filesystem::create_directories(dir_.file("program"));
    }
    void TearDown() override
    {
        setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        SetSettingsLocation(false, "");
        // The callback set in SetUp captures this fixture, so it has to go before the fixture is
        // destroyed; a later beep would otherwise count into a dead object.
        SetSettingsBeep(nullptr);
    }
    std::string registryFile() const { return dir_.file("config") + "/Keelmark/registry.ini"; }
    std::string portableFile() const { return dir_.file("program") + "/keelmark.ini"; }

    TempDir dir_;
    std::string oldXdg_;
    int beeps_ = 0;
};

TEST_F(Settings, NormalisedNamesMeet)
{
    // Names are stored with a capital first letter and the rest in lower case: remember becomes
    // Remember and NewNumRaces becomes Newnumraces. Lookups meet at the same form, so neither case
    // nor blanks around the key matter.
    PutSetting("remember", "NewNumRaces", "5");
    EXPECT_EQ(GetSetting("Remember", "newnumraces", "1"), "5");
    EXPECT_EQ(GetSetting("REMEMBER", "  NEWNUMRACES  ", "1"), "5");
    EXPECT_EQ(ReadBytes(registryFile()), "[Remember]\nNewnumraces=5\n");
    EXPECT_EQ(beeps_, 0);
}

TEST_F(Settings, WindowKeyAndSuffixBecomeOneValueName)
{
    PutSetting("Win", "WinLogViewPX", "120");
    // The store is read directly with the normalised name, since GetSetting would normalise its
    // own argument and so could not show which name was really written.
    EXPECT_EQ(platform::store::RegistryStore().read("Win", "Winlogviewpx"), "120");
}

struct ValueCase {
    const char* what;
    std::string stored; // passed to PutSetting
    std::string defaultValue;
    std::string expected; // GetSetting afterwards
};

// Deriving from Settings gives each case a fresh folder, so a value left by another case cannot be
// read back by mistake.
class SettingsValues : public Settings, public testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValues, ReadsBackAsTheRegistryDid)
{
    PutSetting("Options", "Value", GetParam().stored);
    EXPECT_EQ(GetSetting("Options", "Value", GetParam().defaultValue), GetParam().expected) << GetParam().what;
}

// The limit lies between 254 and 255 characters, and a value beyond it gives the default, not a
// shortened text. An empty stored value counts as found, so "d" is not returned for it. The byte
// E9 comes back as it went in, without conversion.
INSTANTIATE_TEST_SUITE_P(
    Registry, SettingsValues,
    testing::Values(ValueCase{"plain", "abc", "d", "abc"},
                    ValueCase{"trailing blanks are dropped", "abc   ", "d", "abc"},
                    ValueCase{"leading blanks stay", "  abc", "d", "  abc"},
                    ValueCase{"empty is not the default", "", "d", ""}, ValueCase{"blank is empty", "    ", "d", ""},
                    ValueCase{"254 characters read back whole", std::string(254, 'x'), "d", std::string(254, 'x')},
                    ValueCase{"255 characters give the default", std::string(255, 'x'), "d", "d"},
                    ValueCase{"1000 characters give the default", std::string(1000, 'x'), "d", "d"},
                    ValueCase{"windows-1252", "Caf\xe9", "d", "Caf\xe9"}));

TEST_F(Settings, MissingValueGivesTheDefaultUnchanged)
{
    // At this point no file exists at all; the two lookups further down miss first the value
    // within an existing section and then the section itself. The default keeps its trailing
    // blanks here, whereas portable mode clips it.
    EXPECT_EQ(GetSetting("Options", "Absent", "dflt  "), "dflt  ");
    PutSetting("Options", "Other", "1");
    EXPECT_EQ(GetSetting("Options", "Absent", "dflt"), "dflt");
    EXPECT_EQ(GetSetting("Nosuchsection", "Other", "dflt"), "dflt");
}

TEST_F(Settings, ValueOfAnotherTypeOrTooLongInTheFileGivesTheDefault)
{
    std::filesystem::create_directories(dir_.file("config") + "/Keelmark");
    // The file is written by hand because PutSetting takes text and could not produce a dword
    // entry. The 300 characters of Long are beyond the 254 that can be read back.
    WriteBytes(registryFile(), "[Remember]\nNewnumraces=dword:00000005\nLong=" + std::string(300, 'y') + "\n");
    EXPECT_EQ(GetSetting("Remember", "NewNumRaces", "1"), "1");
    EXPECT_EQ(GetSetting("Remember", "Long", "1"), "1");
}

TEST_F(Settings, DamagedFileGivesDefaults)
{
    std::filesystem::create_directories(dir_.file("config") + "/Keelmark");
    // The length 22 has to be given because the text starts with a NUL; built from the bare
    // literal, the string would be empty and the test would check nothing but an empty file.
    WriteBytes(registryFile(), std::string("\0\xff\xfe[[[=\n=\n[Options\nKey", 22));
    EXPECT_EQ(GetSetting("Options", "Key", "d"), "d");
    // Damage must not block later writes: the value goes in and is read back although the file
    // held an unclosed section header and a key without a value.
    PutSetting("Options", "Key", "v");
    EXPECT_EQ(GetSetting("Options", "Key", "d"), "v");
}

TEST_F(Settings, FailedWriteBeepsAndKeepsTheOldValue)
{
    PutSetting("Options", "Key", "old");
    // A line break inside a value would split it over two lines of the file, so the write is
    // refused as a whole: one beep, and "old" stays.
    PutSetting("Options", "Key", "line\nbreak");
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(GetSetting("Options", "Key", "d"), "old");

    // A configuration folder that cannot be created: a plain file stands in its way.
    WriteBytes(dir_.file("blocked"), "x");
    // The variable is changed in the middle of the test, so this also shows that the location is
    // looked up again on later calls. The new place holds no settings, which is why the last read
    // gives "d" and not "old".
    setenv("XDG_CONFIG_HOME", dir_.file("blocked").c_str(), 1);
    PutSetting("Options", "Key", "new");
    EXPECT_EQ(beeps_, 2);
    EXPECT_EQ(GetSetting("Options", "Key", "d"), "d");
}

// Within a batch the settings are read back at once but reach the file only when the outermost
// batch ends, all in one replacement.
TEST_F(Settings, BatchWritesOnceWhenTheOutermostOneEnds)
{
    PutSetting("Options", "Before", "1");
    const std::string before = ReadBytes(registryFile());
    // The counter is compared as a difference, because replacements made before this point, such
    // as the write of Before, are already in it.
    const long replacements = platform::store::FileReplacements();
    {
        const SettingsBatch outer;
        PutSetting("Options", "Before", "2");
        {
            // Ending this inner batch must not write anything; the unchanged file and counter
            // checked below, after its scope has closed, prove that.
            const SettingsBatch inner;
            PutSetting("remember", "NEWNUMRACES", "5");
            PutSetting("Win", "Key", "x");
        }
        PutSetting("Win", "Key", "y");
        EXPECT_EQ(GetSetting("Options", "before", "d"), "2");
        EXPECT_EQ(GetSetting("Remember", "NewNumRaces", "d"), "5");
        EXPECT_EQ(GetSetting("Win", "Key", "d"), "y");
        EXPECT_EQ(ReadBytes(registryFile()), before);
        EXPECT_EQ(platform::store::FileReplacements(), replacements);
    }
    EXPECT_EQ(platform::store::FileReplacements() - replacements, 1);
    // The second write to Win/Key replaced the pending "x", so the file gets "y" alone, and
    // Before=2 takes the place of the old value instead of being added to it.
    EXPECT_EQ(ReadBytes(registryFile()), "[Options]\nBefore=2\n\n[Remember]\nNewnumraces=5\n\n[Win]\nKey=y\n");
    EXPECT_EQ(beeps_, 0);
}

// What another process wrote while the batch was open stays: the batch's changes go into the file
// as it is when the batch ends.
TEST_F(Settings, BatchKeepsWhatAnotherWriterWroteMeanwhile)
{
    {
        const SettingsBatch batch;
        PutSetting("Options", "Mine", "1");
        // Writing through the store goes past the open batch and reaches the file at once, just as
        // another process would.
        ASSERT_TRUE(platform::store::RegistryStore().write("Options", "Theirs", "2"));
    }
    EXPECT_EQ(GetSetting("Options", "Mine", "d"), "1");
    EXPECT_EQ(GetSetting("Options", "Theirs", "d"), "2");
}

TEST_F(Settings, FailedBatchWriteBeepsAndKeepsTheOldFile)
{
    PutSetting("Options", "Small", "kept");
    const std::string before = ReadBytes(registryFile());
    {
        const SettingsBatch batch;
        PutSetting("Options", "Key", "line\nbreak"); // refused at once, as outside a batch
        EXPECT_EQ(beeps_, 1);
        PutSetting("Options", "Small", "changed");
        // 20000 characters make the new file far larger than the 4096 bytes allowed below, so the
        // write is sure to break off after it has begun.
        PutSetting("Options", "Big", std::string(20000, 'x'));

        // The system lets no file grow past 4 KB when the batch ends: the new file fails half-way.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ has to be ignored before the limit is lowered, because its default action ends
        // the process; ignored, it leaves the write to fail with an error.
        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit limit = oldLimit;
        // Only the soft limit is lowered; the hard limit stays, so an ordinary user may raise the
        // soft one again afterwards.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The flush is called by hand so that the failure happens under the low limit, which is
        // lifted again before the batch is destroyed.
        FlushSettings();
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    // One beep came from the refused line break and one from the failed flush. A failed flush also
    // drops its pending changes: if the end of the batch wrote them again, Small would now be
    // "changed".
    EXPECT_EQ(beeps_, 2);
    EXPECT_EQ(ReadBytes(registryFile()), before);
    EXPECT_EQ(GetSetting("Options", "Small", "d"), "kept");
}

// Two instances write their own keys at the same time, each in many batches: neither loses what
// the other wrote, and the file stays the user's alone.
TEST_F(Settings, TwoProcessesWritingInBatchesLoseNothing)
{
    constexpr int kBatches = 25;
    constexpr int kKeys = 4;
    const auto writeAll = [](const std::string& who) {
        for (int b = 0; b < kBatches; ++b) {
            const SettingsBatch batch;
            for (int k = 0; k < kKeys; ++k) {
                // Each process writes to a section of its own but into the same file, so a writer
                // that put back a stale copy of the whole file would wipe out the other's section.
                PutSetting(who, "Key" + std::to_string(k), std::to_string(b));
            }
            PutSetting(who, "Batch" + std::to_string(b), "done");
        }
    };
    PutSetting("Options", "Start", "1"); // the folder exists before the race
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        writeAll("Child");
        // After the fork the child counts beeps in its own copy of beeps_, so the exit status has
        // to carry the result. _exit skips destructors and exit handlers, which belong to the
        // parent's test run.
        _exit(beeps_ == 0 ? 0 : 1);
    }
    // The parent writes before it waits; with waitpid first, the two would run one after the other
    // and never compete for the file.
    writeAll("Parent");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process could not write";
    EXPECT_EQ(beeps_, 0);
    for (const std::string who : {"Child", "Parent"}) {
        for (int k = 0; k < kKeys; ++k) {
            // The four keys are overwritten by each batch, so they end at 24, the number of the
            // last one. The Batch keys below are written once each, so an update lost midway shows
            // there even if later batches went through.
            EXPECT_EQ(GetSetting(who, "Key" + std::to_string(k), "lost"), std::to_string(kBatches - 1)) << who;
        }
        for (int b = 0; b < kBatches; ++b) {
            EXPECT_EQ(GetSetting(who, "Batch" + std::to_string(b), "lost"), "done") << who << " batch " << b;
        }
    }
    struct stat st {};
    ASSERT_EQ(stat(registryFile().c_str(), &st), 0);
    // The mask leaves the permission bits and drops the file type; 0600 is read and write for the
    // owner and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Settings, FailedWriteGivesTheSystemBeepByDefault)
{
    // A null callback removes the fixture's counter and brings back the built-in beep, which
    // BeepCount can see.
    SetSettingsBeep(nullptr);
    const int before = platform::ui::BeepCount();
    PutSetting("Options", "Key", "line\nbreak");
    EXPECT_EQ(platform::ui::BeepCount(), before + 1);
}

TEST_F(Settings, StoreFileIsTheUsersAlone)
{
    PutSetting("Options", "FtpPass", ScrambleText("secret"));
    struct stat st {};
    ASSERT_EQ(stat(registryFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Settings, PortableModeUsesTheProgramFoldersFileWithItsOwnRules)
{
    SetSettingsLocation(true, dir_.file("program"));
    ASSERT_TRUE(RunFromRoot());
    // The doubled backslashes are single ones in the value and are written as they are, without
    // escaping; the two trailing blanks do not reach the file.
    PutSetting("PickList", "Pick1", "C:\\Series\\club.blw  ");
    EXPECT_EQ(GetSetting("picklist", "PICK1", "d"), "C:\\Series\\club.blw");
    EXPECT_EQ(ReadBytes(portableFile()), "[PickList]\nPick1=C:\\Series\\club.blw\n");
    EXPECT_FALSE(std::filesystem::exists(registryFile()));

    // Long values are kept up to 1023 characters; a missing one gives the clipped default.
    PutSetting("Options", "Long", std::string(1500, 'z'));
    // The two modes treat long values differently: here 1500 characters come back cut to 1023,
    // while the registry file gives the default from 255 on.
    EXPECT_EQ(GetSetting("Options", "Long", "d"), std::string(1023, 'z'));
    EXPECT_EQ(GetSetting("Options", "Absent", "dflt   "), "dflt");

    struct stat st {};
    ASSERT_EQ(stat(portableFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(DocumentsFolder(), dir_.file("program"));
}

TEST_F(Settings, MachineSettingsAreReadOnlyAndNeverFromThePortableFile)
{
    WriteBytes(dir_.file("machine.ini"), "[Install]\nDate=2024-05-01\nUser=admin\n");
    SetSettingsLocation(true, dir_.file("program"));
    // The same section and key go into the portable file, so a machine lookup that wrongly read
    // that file would return "portable" instead of the date.
    PutSetting("Install", "Date", "portable");
    EXPECT_EQ(GetMachineSetting("Install", "Date", "Unknown"), "2024-05-01");
    EXPECT_EQ(GetMachineSetting("install", "USER", "Unknown"), "admin");
    EXPECT_EQ(GetMachineSetting("Install", "Win", "Unknown"), "Unknown");
    // A missing machine file is no error: lookups give the default, as they do for a missing key.
    platform::store::SetMachineSettingsFile(dir_.file("absent.ini"));
    EXPECT_EQ(GetMachineSetting("Install", "Date", "Unknown"), "Unknown");
}

TEST_F(Settings, UserNameIsTheLoginName)
{
    const std::string name = UserName();
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name.back(), ' ');
}

struct ScrambleCase {
    std::string plain;
    // Two characters for each byte kept, and at most 500 bytes are kept, so 600 characters also
    // give 1000.
    std::size_t scrambledLength;
};

class Scramble : public Settings, public testing::WithParamInterface<ScrambleCase> {};

TEST_P(Scramble, RoundTripsAtTwiceTheLength)
{
    const std::string scrambled = ScrambleText(GetParam().plain);
    EXPECT_EQ(scrambled.size(), GetParam().scrambledLength);
    // substr returns the whole text when it is shorter than 500, so the one expression covers both
    // the complete and the cut cases.
    EXPECT_EQ(UnscrambleText(scrambled), GetParam().plain.substr(0, 500));
    // PutSetting refuses line breaks and drops trailing blanks, so scrambled text containing them
    // could not be stored and read back intact.
    EXPECT_EQ(scrambled.find_first_of("\r\n "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, Scramble,
                         testing::Values(ScrambleCase{"abc", 6}, ScrambleCase{"p@ss w0rd!", 20},
                                         ScrambleCase{"eleven char", 22}, ScrambleCase{"\xe9\xff\x01~", 8},
                                         ScrambleCase{std::string(500, 'k'), 1000},
                                         ScrambleCase{std::string(600, 'k'), 1000}));

TEST_F(Settings, ScrambleOfBlankIsEmpty)
{
    EXPECT_EQ(ScrambleText("   "), "");
    EXPECT_EQ(UnscrambleText(""), "");
    // Trailing blanks are dropped before scrambling, so they cannot be recovered by unscrambling.
    EXPECT_EQ(ScrambleText("ab   "), ScrambleText("ab"));
}

TEST_F(Settings, ScrambleFormatIsTheStoredOne)
{
    // Bytes and the built-in key: low nibble + key[k] + 33, high nibble + key[k+1] + 33.
    const std::string key = "Km4#pW9!zQ";
    const std::string plain = "Secret-Pass";
    std::string expected;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto b = static_cast<unsigned char>(plain[i]);
        // Each byte uses two neighbouring key characters, so k runs 0, 2, 4, 6, 8 and starts again
        // at the sixth byte; k + 1 is at most 9 and stays inside the key.
        const std::size_t k = (2 * i) % 10;
        // The low nibble goes first: 'S' is 0x53, so 3 is added here and 5 in the next line. With
        // a printable key character the sum lies between 65 and 174, which fits one byte and can
        // be neither a blank nor a line break.
        expected += static_cast<char>((b & 15) + key[k] + 33);
        expected += static_cast<char>((b >> 4) + key[k + 1] + 33);
    }
    EXPECT_EQ(ScrambleText(plain), expected);
}

TEST_F(Settings, ScrambleKeyComesFromTheSettings)
{
    const std::string withDefaultKey = ScrambleText("secret");
    // The key takes effect on the next call, so text scrambled earlier needs the key that was in
    // force then.
    PutSetting("Options", "ScrambleKey", "0123456789");
    const std::string withOwnKey = ScrambleText("secret");
    EXPECT_NE(withOwnKey, withDefaultKey);
    EXPECT_EQ(UnscrambleText(withOwnKey), "secret");

    // A key that is not ten printable characters is not used.
    PutSetting("Options", "ScrambleKey", "short");
    // Equal output shows that an unusable key falls back to the built-in one and does not get
    // padded or partly used.
    EXPECT_EQ(ScrambleText("secret"), withDefaultKey);
}

} // namespace
