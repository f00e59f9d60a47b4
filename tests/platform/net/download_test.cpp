// A GET into a file against the local web server: the steps it reports in order, and the answers
// that leave the caller nothing to commit (an error status, a transfer no longer wanted).
#include "platform/net/download.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_servers.h"

namespace platform::net {
namespace {

using Steps = std::vector<TransferStep>;

// Serves pages out of served_ and downloads them into temp_. The two folders are apart so that a
// listing of temp_ shows only what a download left there, unfinished output included.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
        web_.page("events.xml", "<Events/>");
    }

    // Downloads `path` into the file, stopping at `stopAt` when given; the steps told, each run of
    // Receiving counted once. The file is committed when the result is ok.
    NetResult Download(const std::string& path, Steps& steps, const TransferStep* stopAt = nullptr,
                       std::uint64_t maxBytes = 0)
    {
        // When the transfer fails, out goes out of scope without a commit, and the tests then
        // expect its folder to be empty.
        files::OutputFile out;
        EXPECT_FALSE(out.create(file_).failed());
        bool stopped = false;
        TransferWatch watch;
        // Receiving can be told many times in a row and is kept once per run. A repeat of another
        // step is recorded, so it would show up in the comparison of the steps.
        watch.step = [&](TransferStep step) {
            if (steps.empty() || steps.back() != step || step != TransferStep::Receiving) {
                steps.push_back(step);
            }
            stopped = stopped || (stopAt != nullptr && step == *stopAt);
        };
        // Reads the flag that the step callback sets. Once stopped is true it stays true, so later
        // steps cannot make the transfer wanted again.
        watch.wanted = [&stopped] { return !stopped; };
        const NetResult result = HttpGetInto(web_.url(path), out, 5000, watch, maxBytes);
        if (result.ok) {
            EXPECT_FALSE(out.commit().failed());
        }
        return result;
    }

    // Members are built in this order: web_ needs the path of served_, and file_ needs temp_.
    km::test::TempDir served_;
    km::test::TempDir temp_;
    km::test::WebTestServer web_{served_.path()};
    std::string file_ = temp_.file("reply.xml");
};

TEST_F(DownloadTest, ACompleteAnswerIsWrittenAndEveryStepToldInOrder)
{
    Steps steps;
    const NetResult result = Download("events.xml", steps);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(km::test::ReadBytes(file_), "<Events/>");
    // The extra brackets keep the macro from taking the commas in the braces as separators of its
    // arguments.
    EXPECT_EQ(steps, (Steps{TransferStep::Resolving, TransferStep::Connecting, TransferStep::RequestSent,
                            TransferStep::ReplyStarted, TransferStep::TypeKnown, TransferStep::Receiving,
                            TransferStep::Received}));
}

TEST_F(DownloadTest, AnErrorAnswerOrATransferNoLongerWantedLeavesNothingToCommit)
{
    // Download takes the stopping step by pointer, with null for no stop, so the steps need
    // variables whose address can be given.
    const TransferStep connecting = TransferStep::Connecting;
    const TransferStep receiving = TransferStep::Receiving;
    // A 404 counts as a failure here, since an error page must not be committed as the file;
    // HttpGet, in contrast, gives ok with that status.
    const struct {
        const char* path;
        const TransferStep* stopAt;
        const char* error;
    } cases[] = {
        {"no-such-reply.xml", nullptr, "The server answered with the status 404"},
        {"events.xml", &connecting, "The transfer was stopped"},
        {"slow/events.xml", &receiving, "The transfer was stopped"},
    };
    for (const auto& c : cases) {
        Steps steps;
        const NetResult result = Download(c.path, steps, c.stopAt);
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.error, c.error) << c.path;
        EXPECT_NE(steps.back(), TransferStep::Received) << c.path;
        EXPECT_FALSE(files::FileExists(file_)) << c.path;
        // The check before looks for the final name alone; the listing also finds a partial file
        // left under another name.
        EXPECT_EQ(files::ListFiles(temp_.path(), "*"), std::vector<std::string>{}) << c.path;
    }
}

TEST_F(DownloadTest, AnAnswerLongerThanTheCallerTakesIsRefusedAndLeavesNothingToCommit)
{
    constexpr std::uint64_t kLimit = 100000;
    // The limit itself is still accepted: 100000 bytes are kept, while 100001 and 500000 are
    // refused.
    const struct {
        std::size_t size;
        bool kept;
    } cases[] = {{kLimit, true}, {kLimit + 1, false}, {5 * kLimit, false}};
    for (const auto& c : cases) {
        // The same page and file names serve every round. The first round commits a file, which
        // has to be removed or the second would find it and seem to have kept its own answer.
        web_.page("big.xml", std::string(c.size, 'x'));
        (void)files::RemoveFile(file_);
        Steps steps;
        const NetResult result = Download("big.xml", steps, nullptr, kLimit);
        EXPECT_EQ(result.ok, c.kept) << c.size << " " << result.error;
        // tooLarge tells this refusal from the other failures, so it must stay false for the
        // answer that fits.
        EXPECT_EQ(result.tooLarge, !c.kept) << c.size;
        EXPECT_EQ(files::FileExists(file_), c.kept) << c.size;
        if (!c.kept) {
            EXPECT_EQ(result.error, "The answer is longer than 100000 bytes");
            EXPECT_EQ(files::ListFiles(temp_.path(), "*"), std::vector<std::string>{}) << c.size;
        }
    }
}

} // namespace
} // namespace platform::net
