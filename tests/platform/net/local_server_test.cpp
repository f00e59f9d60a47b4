// The start of the delivery tests' servers: a server that ends without accepting connections is
// started once more, and then fails the test with its own last words.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/local_server.h"

namespace {

// EXPECT_NONFATAL_FAILURE's statement sees no local variable: the log's path lives here.
std::string serverLog;

void StartAServerThatCannotBind()
{
    const km::test::LocalServer server("/bin/sh", {"-c", "echo cannot bind the port; exit 3"}, km::test::FreePort(),
                                       serverLog);
    EXPECT_FALSE(server.running());
}

TEST(LocalServer, AServerThatEndsWithoutAcceptingIsStartedOnceMoreThenFailsTheTestWithItsLog)
{
    const km::test::TempDir dir;
    serverLog = dir.file("server.log");
    EXPECT_NONFATAL_FAILURE(StartAServerThatCannotBind(), "cannot bind the port");
    EXPECT_EQ(km::test::ReadBytes(serverLog), "cannot bind the port\ncannot bind the port\n");
}

TEST(LocalServer, AServerThatAcceptsConnectionsRuns)
{
    if (!km::test::ProgramAvailable(km::test::kSystemPython)) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test server";
    }
    const km::test::TempDir dir;
    const int port = km::test::FreePort();
    const km::test::LocalServer server(
        km::test::kSystemPython,
        {"-m", "http.server", "--bind", "127.0.0.1", std::to_string(port), "--directory", dir.path()}, port,
        dir.file("server.log"));
    EXPECT_TRUE(server.running());
}

} // namespace
