// Fedlink as the race officer starts it: Plugins > "ISAF Interface XRR..." in the series window
// starts the real program, which reaches this instance over the helper link and gets the open
// series' persons. The test stands between the two on the link (a relay that keeps what passes) so
// that it sees what Fedlink was given.
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <memory>
#include <string>
#include <vector>

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/log.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/link/link_messages.h"
#include "platform/process/start_program.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/keelmark/view/wait_in_loop.h"

namespace km::view::test {
namespace {

using platform::link::LinkMessage;
using platform::ui::Script;
using platform::ui::Window;

// Passes the bytes of one connection on to the program's socket and back, keeping the messages the
// program sends.
class LinkRelay {
public:
    explicit LinkRelay(const std::string& folder)
    {
        server_.listen(QString::fromStdString(folder + "/relay.sock"));
        QObject::connect(&server_, &QLocalServer::newConnection, [this] { relay(); });
    }
    std::string name() const { return server_.fullServerName().toStdString(); }
    void setTarget(const std::string& target) { target_ = target; }
    const std::vector<LinkMessage>& fromProgram() const { return fromProgram_; }

private:
    void relay()
    {
        QLocalSocket* helper = server_.nextPendingConnection();
        auto* program = new QLocalSocket(helper);
        program->connectToServer(QString::fromStdString(target_));
        program->waitForConnected(5000);
        QObject::connect(helper, &QLocalSocket::readyRead, program, [helper, program] {
            program->write(helper->readAll());
            program->flush();
        });
        QObject::connect(program, &QLocalSocket::readyRead, helper, [this, helper, program] {
            const QByteArray bytes = program->readAll();
            reader_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            LinkMessage message;
            std::uint32_t size = 0;
            while (reader_.next(message, size) == platform::link::LinkMessageReader::Next::Message) {
                fromProgram_.push_back(message);
            }
            helper->write(bytes);
            helper->flush();
        });
        QObject::connect(helper, &QLocalSocket::disconnected, program, &QLocalSocket::disconnectFromServer);
        if (helper->bytesAvailable() > 0) {
            program->write(helper->readAll());
        }
    }

    QLocalServer server_;
    std::string target_;
    platform::link::LinkMessageReader reader_{platform::link::kLongestSeriesText};
    std::vector<LinkMessage> fromProgram_;
};

class FedlinkFromMenu : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        programFolder_ = km::services::ProgramFolder();
        km::services::SetProgramFolder(KM_PROGRAM_FOLDER);
        platform::link::SetInstanceFolder(link_.path());
        ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
        OpenFixture("series/club-4x3.blw");
    }
    void TearDown() override
    {
        if (fedlink_ != nullptr && fedlink_->state() != QProcess::NotRunning) {
            fedlink_->kill();
            fedlink_->waitForFinished(5000);
        }
        platform::process::SetProgramStarter(nullptr);
        km::helper_link::ResetHelperLink();
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
        km::services::SetProgramFolder(programFolder_);
    }

    // The answer the program gave to a message, or "(none)".
    std::string Answer(platform::link::Msg number) const
    {
        for (const LinkMessage& message : relay_->fromProgram()) {
            if (message.number == number) {
                return message.text;
            }
        }
        return "(none)";
    }

    km::test::ShortTempDir link_;
    std::string programFolder_;
    std::unique_ptr<LinkRelay> relay_;
    std::unique_ptr<QProcess> fedlink_;
};

TEST_F(FedlinkFromMenu, ThePluginsMenuStartsFedlinkWhichGetsTheSeriesPersons)
{
    relay_ = std::make_unique<LinkRelay>(link_.path());
    relay_->setTarget(platform::link::HelperLinkServer());
    std::vector<std::string> given;
    platform::process::SetProgramStarter([this, &given](const std::string& program,
                                                        const std::vector<std::string>& args,
                                                        const platform::process::Environment& environment) {
        given = args;
        EXPECT_EQ(program, std::string(KM_PROGRAM_FOLDER) + "/fedlink");
        if (args.empty() || args[0] != platform::link::HelperLinkServer()) {
            return false; // not the socket this program listens on: Fedlink could not reach it
        }
        QStringList arguments{QString::fromStdString(relay_->name())};
        for (std::size_t k = 1; k < args.size(); ++k) {
            arguments << QString::fromStdString(args[k]);
        }
        fedlink_ = std::make_unique<QProcess>();
        fedlink_->setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment) {
            variables.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        // The test ends Fedlink by killing it, which leaves its run folder: the folder goes with the
        // test's own.
        variables.insert("TMPDIR", QString::fromStdString(link_.path()));
        fedlink_->setProcessEnvironment(variables);
        fedlink_->start(QString::fromStdString(program), arguments);
        return fedlink_->waitForStarted(10000);
    });

    bool attached = false;
    Script s;
    s.window("WinSeries").press("SENDTOISAF");
    // Fedlink asks for the extra values, the races and the competitors as its window opens; the
    // series window answers from its loop.
    WhenInLoop(
        s,
        [this, &attached](Window&) {
            attached = attached || km::helper_link::FedlinkWindow() > 0;
            return Answer(platform::link::Msg::Competitors) != "(none)";
        },
        [&s](Window&) { s.window("WinSeries").close(); });
    Run();

    ASSERT_EQ(given.size(), 1U); // the token goes in its environment
    EXPECT_EQ(given[0], platform::link::HelperLinkServer());
    EXPECT_TRUE(attached);
    EXPECT_EQ(km::helper_link::HelperWindow(), 0); // it took nothing of KMHelper's place
    const std::string persons = Answer(platform::link::Msg::Competitors);
    for (const char* person :
         {"\"comphelmname\",\"Sally Jones\",\"2\",\"\"\r", "\"comphelmname\",\"Tom Brown\",\"3\",\"\"\r",
          "\"comphelmname\",\"Ann Lee\",\"5\",\"\"\r"}) {
        EXPECT_NE(persons.find(person), std::string::npos) << person;
    }
    EXPECT_NE(Answer(platform::link::Msg::ExtraRecords), "(none)");
    EXPECT_NE(Answer(platform::link::Msg::Races), "(none)");
}

} // namespace
} // namespace km::view::test
