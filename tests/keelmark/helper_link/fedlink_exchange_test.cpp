// Fedlink's series exchange against the real main side: the series comes over the link, a person
// changed in Fedlink goes back and lands in the series. Fedlink waits for its replies in a thread
// of its own, as the main side answers from the test thread's event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>

#include "fedlink/series_exchange.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "tests/support/fixtures.h"

namespace km::helper_link::test {
namespace {

namespace se = km::series;

constexpr char kToken[] = "fedc0123456789abfedc0123456789ab";

class FedlinkExchangeTest : public ::testing::Test {
protected:
    FedlinkExchangeTest()
    {
        platform::link::SetInstanceFolder(dir_.path());
        EXPECT_TRUE(platform::link::RegisterInstance("WinSeries"));
        platform::link::SetHelperToken(kToken, "fedlink"); // as the Plugins menu starts it
        EXPECT_EQ(
            km::series_file::LoadSeries(km::test::FixturePath("helper_link/nhc1-two-races.blw"), true, true, false), 0);
    }
    ~FedlinkExchangeTest() override
    {
        platform::link::ResetHelperEndpoint();
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
    }

    // Runs `work` on a thread of its own while the test thread's loop serves the main side.
    static void WhileTheMainSideServes(const std::function<void()>& work)
    {
        std::unique_ptr<QThread> thread(QThread::create(work));
        thread->start();
        QElapsedTimer clock;
        clock.start();
        while (!thread->isFinished() && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_TRUE(thread->wait(1000));
    }

    km::test::ShortTempDir dir_;
};

TEST_F(FedlinkExchangeTest, TheSeriesComesAndAChangedPersonLandsInTheSeries)
{
    fedlink::cComp people;
    fedlink::cBoat boats;
    fedlink::ExtraValues extras;
    std::vector<std::string> shown;
    bool fetched = false;
    bool sent = false;
    WhileTheMainSideServes([&] {
        helperlink::HelperLink link;
        if (!link.open(platform::link::HelperLinkServer(), kToken)) {
            return;
        }
        fedlink::SeriesExchange exchange(
            link, {[&shown](const std::string& text, const std::string&) { shown.push_back(text); },
                   [](const std::string&) {}});
        fetched = exchange.fetch(people, boats, extras);
        if (!fetched || people.COUNT() == 0) {
            return;
        }
        people.at(1).NAME = "Smith, Ann";
        people.at(1).ISAFID = "GBRAS1";
        extras[fedlink::kUploadCode] = "CODE7";
        sent = exchange.send(fedlink::kSendPersons | fedlink::kSendExtras, people, extras);
    });
    EXPECT_TRUE(shown.empty()) << shown.front();
    ASSERT_TRUE(fetched);
    ASSERT_EQ(people.COUNT(), 4);
    EXPECT_EQ(people.at(2).NAME, "Helm GBR2");
    EXPECT_EQ(people.at(2).SAILNO, "GBR2");
    EXPECT_EQ(boats.at(2).KMID, 12);
    EXPECT_TRUE(sent);

    ASSERT_TRUE(se::GetCompetitor(11));
    EXPECT_EQ(se::COMQ.rec.HELMNAME.str(), "Smith, Ann"); // whole, comma and all
    EXPECT_EQ(se::COMQ.rec.HELMID.str(), "GBRAS1");
    EXPECT_EQ(se::COMQ.rec.SAILNO.str(), "GBR1");
    ASSERT_TRUE(se::GetCompetitor(12));
    EXPECT_EQ(se::COMQ.rec.HELMNAME.str(), "Helm GBR2");
    // The upload code is the series' extra value 3.
    std::string uploadCode = "(none)";
    for (long i = 1; i <= se::XTRAQ.records(); ++i) {
        if (se::XTRAQ.at(i).CONTENTTYPE == 3) {
            uploadCode = se::XTRAQ.at(i).CONTENT.str();
        }
    }
    EXPECT_EQ(uploadCode, "CODE7");
}

} // namespace
} // namespace km::helper_link::test
