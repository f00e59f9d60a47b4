// Where the spreadsheet sessions keep their folders: a folder of the user's alone, in the runtime
// folder where the system gave the user one, else in the user's cache folder.
#include "kmhelper/calc_sessions_folder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

namespace kmhelper {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable, or unsets it for a blank value, while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : set_(name, value)
    {
        if (value.empty()) {
            ::unsetenv(name);
        }
    }

private:
    test::ScopedEnvironment set_;
};

// Whether `path` is a folder (not a link) of the user's that only the user may enter or write.
bool UsersAlone(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 07777) == 0700;
}

TEST(SpreadsheetSessionsFolder, LiesInTheRuntimeFolderWhereItIsTheUsersAloneElseInTheCacheFolder)
{
    enum class Runtime { Unset, Private, Open, Linked, Others, Relative };
    struct Case {
        const char* what;
        Runtime runtime;
        const char* cache;    // $XDG_CACHE_HOME in the case's folder; blank: unset, "~": a relative one
        const char* expected; // in the case's folder
    };
    const Case cases[] = {
        {"the user's runtime folder", Runtime::Private, "cache", "runtime/kmhelper"},
        {"a runtime folder open to others", Runtime::Open, "cache", "cache/kmhelper"},
        {"a runtime folder through a link", Runtime::Linked, "cache", "cache/kmhelper"},
        {"another user's runtime folder", Runtime::Others, "cache", "cache/kmhelper"},
        {"a runtime folder named by a relative path", Runtime::Relative, "cache", "cache/kmhelper"},
        {"no runtime folder", Runtime::Unset, "cache", "cache/kmhelper"},
        {"no runtime folder, no cache folder set", Runtime::Unset, "", "home/.cache/kmhelper"},
        {"a cache folder named by a relative path", Runtime::Unset, "~", "home/.cache/kmhelper"},
    };
    km::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runtime == Runtime::Others && !km::test::StrangerAvailable()) {
            continue; // only the superuser can give a folder to another user
        }
        const std::string folder = dir.file(std::to_string(&c - cases));
        const std::string runtime = folder + "/runtime";
        test::MakePrivateFolder(c.runtime == Runtime::Linked ? folder + "/elsewhere" : runtime);
        if (c.runtime == Runtime::Linked) {
            fs::create_directory_symlink(folder + "/elsewhere", runtime);
        } else if (c.runtime == Runtime::Open) {
            ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
        } else if (c.runtime == Runtime::Others) {
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_EQ(::chown(runtime.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        fs::create_directories(folder + "/home");
        const std::string cache = std::string(c.cache) == "~" ? "cache" : *c.cache != 0 ? folder + "/" + c.cache : "";
        const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", c.runtime == Runtime::Unset      ? ""
                                                                : c.runtime == Runtime::Relative ? "runtime"
                                                                                                 : runtime);
        const ScopedVariable cacheVariable("XDG_CACHE_HOME", cache);
        const ScopedVariable home("HOME", folder + "/home");
        std::string error;
        EXPECT_EQ(SpreadsheetSessionsPlace(), folder + "/" + c.expected);
        EXPECT_EQ(SpreadsheetSessionsFolder(error), folder + "/" + c.expected);
        EXPECT_EQ(error, "");
        EXPECT_TRUE(UsersAlone(folder + "/" + c.expected));
        if (std::string(c.expected).rfind("home/", 0) == 0) {
            EXPECT_TRUE(UsersAlone(folder + "/home/.cache")) << "the cache folder was made open to others";
        }
    }
}

// Whatever else stands at the folder's name (a link, even to a folder of the user's alone, a folder
// open to others or of another user, a file) is refused with the reason, and left as it is: nothing
// is made through it or changed in it.
TEST(SpreadsheetSessionsFolder, WhatIsNotAFolderOfTheUsersAloneIsRefusedAndLeftAsItIs)
{
    enum class Kind { Link, Open, Others, File };
    struct Case {
        const char* what;
        Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to a folder of the user's alone", Kind::Link, "not a folder (a link or a file stands at its name)"},
        {"a folder open to others", Kind::Open, "not a folder of the user's own that only the user may enter"},
        {"another user's folder", Kind::Others, "not a folder of the user's own that only the user may enter"},
        {"a file", Kind::File, "not a folder (a link or a file stands at its name)"},
    };
    km::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == Kind::Others && !km::test::StrangerAvailable()) {
            continue; // only the superuser can give a folder to another user
        }
        const std::string cache = dir.file(std::to_string(&c - cases));
        const std::string place = cache + "/kmhelper";
        fs::create_directories(cache);
        switch (c.kind) {
        case Kind::Link:
            test::MakePrivateFolder(cache + "/mine");
            fs::create_directory_symlink(cache + "/mine", place);
            break;
        case Kind::Open:
            fs::create_directory(place);
            ASSERT_EQ(::chmod(place.c_str(), 0755), 0);
            break;
        case Kind::Others: {
            test::MakePrivateFolder(place);
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_EQ(::chown(place.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            break;
        }
        case Kind::File:
            std::ofstream(place) << "notes";
            break;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(place.c_str(), &before), 0);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", "");
        const ScopedVariable cacheVariable("XDG_CACHE_HOME", cache);
        std::string error;
        EXPECT_EQ(SpreadsheetSessionsFolder(error), "");
        EXPECT_EQ(error, place + ": " + c.reason);
        struct stat after {};
        ASSERT_EQ(::lstat(place.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (c.kind == Kind::Link) {
            EXPECT_TRUE(fs::is_empty(cache + "/mine"));
        } else if (c.kind == Kind::File) {
            EXPECT_EQ(km::test::ReadBytes(place), "notes");
        } else {
            EXPECT_TRUE(fs::is_empty(place));
        }
    }
}

} // namespace
} // namespace kmhelper
