#pragma once

// A main program played by a test on a thread of its own (Fedlink's exchange waits in the test's
// thread): it answers the requests of its script, acknowledges every record message and keeps the
// texts it was sent, so a test can see what would land in the series.

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/link/link_messages.h"

namespace fedlink::test {

using platform::link::LinkMessage;

class FakeKeelmark {
public:
    // `silentOn`: a message number that is never answered.
    FakeKeelmark(std::string name, std::map<std::int32_t, std::string> answers, std::int32_t silentOn = 0)
        : name_(std::move(name)), answers_(std::move(answers)), silentOn_(silentOn)
    {
        std::promise<void> listening;
        auto ready = listening.get_future();
        thread_.reset(QThread::create([this, &listening] { run(listening); }));
        thread_->start();
        ready.wait();
    }
    ~FakeKeelmark()
    {
        stop_ = true;
        thread_->wait();
    }
    // Sends the main program's closing message 19, unasked.
    void sendClosing() { closing_ = true; }
    // The messages received (number and text), once there are at least `count` or two seconds
    // have passed.
    std::vector<LinkMessage> received(std::size_t count = 0) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (received_.size() >= count || std::chrono::steady_clock::now() > until) {
                    return received_;
                }
            }
            QThread::msleep(10);
        }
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
            if (closing_.exchange(false)) {
                const std::string out = platform::link::EncodeLinkMessage(19, "");
                socket->write(out.data(), static_cast<qint64>(out.size()));
                socket->waitForBytesWritten(1000);
            }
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
                    received_.push_back(message);
                }
                if (message.number == silentOn_) {
                    continue;
                }
                const auto answer = answers_.find(message.number);
                const bool record = message.number == 27 || message.number == 28;
                if (answer != answers_.end() || record) {
                    const std::string out = platform::link::EncodeLinkMessage(
                        message.number, answer != answers_.end() ? answer->second : std::string());
                    socket->write(out.data(), static_cast<qint64>(out.size()));
                    socket->waitForBytesWritten(1000);
                }
            }
        }
    }

    std::string name_;
    std::map<std::int32_t, std::string> answers_;
    std::int32_t silentOn_ = 0;
    std::atomic<bool> closing_{false};
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<LinkMessage> received_;
};

} // namespace fedlink::test
