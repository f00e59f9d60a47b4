// The conversation against a main program played by the test on a thread of its own (the
// conversation waits in the test's thread): one that never answers, and one that stops answering
// at the first rating.
#include "kmhelper/conversation.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>

#include <atomic>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "platform/link/link_messages.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

using platform::link::LinkMessage;

// A main program that answers the messages of its script and stays silent for the others.
class FakeMain {
public:
    FakeMain(std::string name, std::map<std::int32_t, std::string> answers)
        : name_(std::move(name)), answers_(std::move(answers))
    {
        std::promise<void> listening;
        auto ready = listening.get_future();
        thread_ = std::thread([this, &listening] { run(listening); });
        ready.wait();
    }
    ~FakeMain()
    {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::int32_t> received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void run(std::promise<void>& listening)
    {
        QLocalServer server;
        QLocalServer::removeServer(QString::fromStdString(name_));
        server.listen(QString::fromStdString(name_));
        listening.set_value();
        if (!server.waitForNewConnection(10000)) {
            return;
        }
        QLocalSocket* socket = server.nextPendingConnection();
        platform::link::LinkMessageReader reader(100000);
        std::string greeting;
        while (!stop_ && socket->state() == QLocalSocket::ConnectedState) {
            if (!socket->waitForReadyRead(50)) {
                continue;
            }
            QByteArray bytes = socket->readAll();
            if (greeting.size() < platform::link::kHelperGreeting.size()) {
                const auto take = std::min<qsizetype>(
                    bytes.size(), static_cast<qsizetype>(platform::link::kHelperGreeting.size() - greeting.size()));
                greeting.append(bytes.constData(), static_cast<std::size_t>(take));
                bytes.remove(0, take);
            }
            reader.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            LinkMessage message;
            std::uint32_t size = 0;
            while (reader.next(message, size) == platform::link::LinkMessageReader::Next::Message) {
                {
                    std::lock_guard lock(mutex_);
                    received_.push_back(message.number);
                }
                const auto answer = answers_.find(message.number);
                if (answer != answers_.end()) {
                    const std::string out = platform::link::EncodeLinkMessage(message.number, answer->second);
                    socket->write(out.data(), static_cast<qint64>(out.size()));
                    socket->waitForBytesWritten(1000);
                }
            }
        }
    }

    std::string name_;
    std::map<std::int32_t, std::string> answers_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::int32_t> received_;
};

struct Shown {
    std::vector<std::string> messages;
    HelperDisplay display()
    {
        HelperDisplay d;
        d.message = [this](const std::string& text, const std::string& caption) {
            messages.push_back(caption + ": " + text);
        };
        d.title = [](const std::string&) {};
        d.race = [](int) {};
        d.fleet = [](const std::string&) {};
        d.trace = [](const std::string&) {};
        return d;
    }
};

std::string Line(const std::string& key, const std::string& value, const std::string& com, const std::string& race)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"" + race + "\"\r";
}

TEST(Conversation, AMainProgramThatNeverAnswersEndsInTheTimeOutMessage)
{
    km::test::TempDir dir;
    FakeMain main(dir.file("main.sock"), {});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(20, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 3"}));
}

TEST(Conversation, AnAcknowledgementThatNeverComesEndsInTheTimeOutMessage)
{
    km::test::TempDir dir;
    std::string competitors;
    std::string results;
    for (const auto& [com, minutes] : {std::pair{"11", "1:00:00"}, {"12", "1:01:00"}, {"13", "1:03:00"}}) {
        competitors += Line("comprating", "1.000", com, "");
        results +=
            Line("rrestyp", "2", com, "101") + Line("rele", minutes, com, "101") + Line("rrset", "0", com, "101");
    }
    const std::string races =
        Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") + Line("racerank", "2", "", "102");
    FakeMain main(
        dir.file("main.sock"),
        {{3, Line("serevent", "Club", "", "")}, {22, "11\r12\r13\r0\r"}, {7, competitors}, {8, races}, {9, results}});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(20, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 27"}));
    // The conversation went as far as the first rating and sent nothing after it.
    EXPECT_EQ(main.received(), (std::vector<std::int32_t>{1, 3, 22, 7, 8, 9, 27}));
}

} // namespace
} // namespace kmhelper
