/*
 * Uploads files to a local FTP server and reads them back from the server's own folder, so that an
 * upload is judged by the stored bytes and not by its result alone. The fixture's tests are
 * skipped where the server is not installed; the last test uses a server that never answers and
 * runs without it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/net/ftp.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_servers.h"

namespace {

using km::test::FtpTestServer;

class FtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FtpTestServer::available()) {
            GTEST_SKIP() << "vsftpd is not installed";
        }
        ASSERT_TRUE(ftp_.running());
    }
    // In passive mode the client opens the data connection, in active mode the server does.
    platform::net::FtpAccount account(const std::string& password, bool passive) const
    {
        return {"127.0.0.1", ftp_.port(), FtpTestServer::kUser, password, passive, 5000};
    }

    // dir_ has to be declared before ftp_, which is built from its path.
    km::test::TempDir dir_;
    FtpTestServer ftp_{dir_.path()};
};

TEST_F(FtpTest, UploadArrivesByteForByteInBothModes)
{
    // A line file, as the publisher writes it: in ASCII mode its lines travel as CR LF and the
    // server stores them in its own form again.
    const std::string page = "<html>\n<p>Caf\xe9 \"Cup\"</p>\n</html>\n";
    std::ofstream(dir_.file("page.htm"), std::ios::binary) << page;
    for (const bool passive : {true, false}) {
        // Each mode has its own remote name, so the second round cannot pass on the file the first
        // one stored. One name has a space in it.
        const std::string remote = passive ? "passive results.htm" : "active.htm";
        const auto result =
            platform::net::FtpUpload(account(FtpTestServer::kPassword, passive), dir_.file("page.htm"), remote);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(km::test::ReadBytes(ftp_.root() + "/" + remote), page);
    }
}

TEST_F(FtpTest, AWrongPasswordFailsToLogOnAndUploadsNothing)
{
    std::ofstream(dir_.file("page.htm")) << "x";
    // The right password is tried first, so that the failure after it comes from the password and
    // not from the server.
    EXPECT_TRUE(platform::net::FtpLogOn(account(FtpTestServer::kPassword, true)).ok);
    const auto logOn = platform::net::FtpLogOn(account("wrong", true));
    EXPECT_FALSE(logOn.ok);
    // A refused log-on gives a code as well as words.
    EXPECT_NE(logOn.code, 0);
    EXPECT_FALSE(logOn.error.empty());
    EXPECT_FALSE(platform::net::FtpUpload(account("wrong", true), dir_.file("page.htm"), "p.htm").ok);
    EXPECT_FALSE(std::filesystem::exists(ftp_.root() + "/p.htm"));
}

TEST(FtpFailures, AMissingFileOrASilentServerFailsWithoutHanging)
{
    km::test::TempDir dir;
    km::test::SilentServer silent;
    // The last value is a tenth of the fixture's, to keep the wait for the silent server short.
    const platform::net::FtpAccount account{"127.0.0.1", silent.port(), "u", "p", true, 500};
    EXPECT_FALSE(platform::net::FtpUpload(account, dir.file("missing.htm"), "x.htm").ok);
    std::ofstream(dir.file("page.htm")) << "x";
    const auto result = platform::net::FtpLogOn(account);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

} // namespace
