// Fedlink's main window against the real main side: the open series fills the Sailor ISAFID page,
// the event and division found on the Event Finder tab (in a local feed) and an id typed into a row
// go back with "Send to Keelmark" and land in the series, and the results page's upload code goes
// only with the changes the user agrees to send. Fedlink's exchanges wait for their replies on the
// test's thread, where its window runs, so the main side listens and answers on a thread of its own.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "fedlink/fedlink_state.h"
#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "fedlink/sailor_page_grid.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/ui/script.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_servers.h"

namespace km::helper_link::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

// The main side's socket and its answers, on a thread of its own until the object ends.
class MainSideOnItsOwnThread {
public:
    explicit MainSideOnItsOwnThread(const std::string& folder)
    {
        std::promise<std::string> listening;
        auto server = listening.get_future();
        thread_.reset(QThread::create([this, folder, &listening] {
            // The instance is listed and listens from this thread; its being raised by another
            // instance (an event filter of the application's thread) plays no part here.
            platform::link::SetInstanceFolder(folder);
            const bool registered = platform::link::RegisterInstance("WinSeries");
            platform::link::SetHelperToken(kToken, "fedlink"); // as the Plugins menu starts it
            listening.set_value(registered ? platform::link::HelperLinkServer() : std::string());
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
                if (stop_) {
                    loop.quit();
                }
            });
            poll.start(20);
            loop.exec();
            platform::link::ResetHelperEndpoint();
            platform::link::UnregisterInstance();
            platform::link::SetInstanceFolder("");
        }));
        thread_->start();
        server_ = server.get();
    }
    ~MainSideOnItsOwnThread() { stop(); }
    MainSideOnItsOwnThread(const MainSideOnItsOwnThread&) = delete;
    MainSideOnItsOwnThread& operator=(const MainSideOnItsOwnThread&) = delete;

    const std::string& server() const { return server_; }
    // Ends the thread; the series may be looked at afterwards.
    void stop()
    {
        stop_ = true;
        thread_->wait();
    }

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    std::string server_;
};

// The fixture series as a file opens: nothing to save.
bool OpenFixtureSeries()
{
    const bool opened =
        km::series_file::LoadSeries(km::test::FixturePath("helper_link/nhc1-two-races.blw"), true, true, false) == 0;
    se::SeriesChanged = false;
    return opened;
}

// The fixture series open on the main side, which listens on a thread of its own, and Fedlink's
// state linked to it, its files in `folder` and its feed at `feed`.
struct FedlinkOnTheMainSide {
    FedlinkOnTheMainSide(const std::string& folder, const std::string& feed) : opened(OpenFixtureSeries()), main(folder)
    {
        fedlink::RegisterFedlinkWindows();
        state.tempFolder = folder;
        state.documentsFolder = folder;
        state.feedAddress = feed;
        linked = !main.server().empty() && state.link.open(main.server(), kToken);
    }
    // Closes the link and ends the main side's thread: the series may be looked at.
    void end()
    {
        state.link.close();
        main.stop();
    }

    bool opened;
    MainSideOnItsOwnThread main;
    fedlink::FedlinkState state;
    bool linked = false;
};

// The series' extra value of a kind; "(none)" when it has none.
std::string ExtraValue(std::int32_t kind)
{
    for (long i = 1; i <= se::XTRAQ.records(); ++i) {
        if (se::XTRAQ.at(i).CONTENTTYPE == kind) {
            return se::XTRAQ.at(i).CONTENT.str();
        }
    }
    return "(none)";
}

TEST(FedlinkWindowOnTheMainSide, TheEventFoundAndAnIdTypedInFedlinkLandInTheSeries)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    km::test::ShortTempDir dir;
    km::test::TempDir site;
    km::test::WebTestServer feed(site.path());
    ASSERT_TRUE(feed.running());
    feed.page("query?type=Event&Date=2013-6-14",
              "<SailingXRR><Event Title=\"Harbour Week\" IFEventID=\"HBW13\">"
              "<Division Type=\"FleetRace\" IFClassID=\"49ER\" Gender=\"Men\" DivisionID=\"D1\"/>"
              "<Division Type=\"FleetRace\" IFClassID=\"470\" Gender=\"Open\" DivisionID=\"D2\"/>"
              "</Event></SailingXRR>");
    FedlinkOnTheMainSide fed(dir.path(), feed.url(""));
    ASSERT_TRUE(fed.opened);
    ASSERT_TRUE(fed.linked);
    constexpr const char* grid = fedlink::kSailorGridControl;
    Script s;
    s.window("FormMain")
        .pick("EVENTDAY", "2013-06-14")
        .pick("DIVISIONS", 2)
        .pick("TABS", 2)
        .run([](Window& w) { EXPECT_EQ(w.cell(grid, 2, fedlink::kNameColumn + 1), "Helm GBR2"); })
        .editCell(grid, 2, fedlink::kIdColumn + 1, "gbrhg2")
        .press("GETSENDBUTTON")
        .expect("STATUS", "All Competitors sent")
        .close();
    fedlink::RunMainForm(fed.state);
    EXPECT_TRUE(s.finished());
    fed.end();

    ASSERT_TRUE(se::GetCompetitor(12));
    EXPECT_EQ(se::COMQ.rec.HELMID.str(), "GBRHG2");
    EXPECT_EQ(se::COMQ.rec.HELMNAME.str(), "Helm GBR2");
    EXPECT_EQ(ExtraValue(1), "HBW13");
    EXPECT_EQ(ExtraValue(4), "Harbour Week");
    EXPECT_EQ(ExtraValue(5), "470");
    EXPECT_EQ(ExtraValue(7), "D2");
}

// The race officer marks every person amber, declines to send that to Keelmark on leaving the
// Sailor ISAFID page, saves the results to a file or uploads them, and closes Fedlink. No, asked
// again at the close, leaves the series as it was: no upload code nor any other extra value,
// nobody's notes, and nothing to save. Yes sends the marks and the upload code with them.
TEST(FedlinkWindowOnTheMainSide, TheResultsPageChangesTheSeriesOnlyWithTheChangesTheUserSends)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    km::test::TempDir site;
    km::test::WebTestServer feed(site.path());
    ASSERT_TRUE(feed.running());
    feed.page("post-reply", "Upload successful");
    const auto saveToFile = [](Script& s, const std::string& folder) {
        s.window("FormMain").press("SAVETOFILE");
        s.file(folder + "/results.xml");
        s.window("FormMain").expect("STATUS", "File saved to " + folder + "/results.xml");
    };
    const auto submit = [](Script& s, const std::string&) {
        s.window("FormMain").press("SUBMIT").expect("STATUS", "Upload completed successfully");
    };
    const struct {
        const char* button;
        std::function<void(Script&, const std::string&)> press;
        const char* answer;
        bool changed;
        const char* uploadCode;
        const char* helmNotes;
    } cases[] = {
        {"Save to File", saveToFile, "NO", false, "(none)", ""},
        {"Save to File", saveToFile, "YES", true, "DRYPASS", "2"},
        {"Submit", submit, "NO", false, "(none)", ""},
        {"Submit", submit, "YES", true, "DRYPASS", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + ", " + c.answer);
        km::test::ShortTempDir dir;
        FedlinkOnTheMainSide fed(dir.path(), feed.url(""));
        ASSERT_TRUE(fed.opened);
        ASSERT_TRUE(fed.linked);
        ASSERT_FALSE(se::SeriesChanged);
        ASSERT_EQ(se::XTRAQ.records(), 0);
        Script s;
        s.window("FormMain").pick("TABS", 2);
        for (int row = 1; row <= 4; ++row) {
            s.window("FormMain")
                .pickCell(fedlink::kSailorGridControl, row, fedlink::kIdColumn + 1, platform::ui::Key::MouseRight);
            s.popup("Amber");
        }
        s.window("FormMain").pick("TABS", 3);
        s.window("WinFedQuestion").expect("QUESTION", "Would you like to update Keelmark with the changes").press("NO");
        c.press(s, dir.path());
        s.window("FormMain").close();
        s.window("WinFedQuestion").press(c.answer);
        fedlink::RunMainForm(fed.state);
        EXPECT_TRUE(s.finished());
        fed.end();

        EXPECT_EQ(se::SeriesChanged, c.changed);
        EXPECT_EQ(ExtraValue(3), c.uploadCode);
        ASSERT_TRUE(se::GetCompetitor(12));
        EXPECT_EQ(se::COMQ.rec.HELMNOTES.str(), c.helmNotes);
    }
}

} // namespace
} // namespace km::helper_link::test
