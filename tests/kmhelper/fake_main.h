#pragma once

// A main program played by a test on a thread of its own (KMHelper's conversation waits in the
// test's thread): it answers the messages of its script and stays silent for the others.

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <chrono>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/link/link_messages.h"

namespace kmhelper::test {

using platform::link::LinkMessage;

class FakeMain {
public:
    // `closingOn`: a message number answered with 19 (the main program closes) instead.
    FakeMain(std::string name, std::map<std::int32_t, std::string> answers, std::int32_t closingOn = 0)
        : name_(std::move(name)), answers_(std::move(answers)), closingOn_(closingOn)
    {
        std::promise<void> listening;
        auto ready = listening.get_future();
        // A QThread, which the socket notifiers of Qt require of the thread they run on.
        thread_.reset(QThread::create([this, &listening] { run(listening); }));
        thread_->start();
        ready.wait();
    }
    ~FakeMain()
    {
        stop_ = true;
        thread_->wait();
    }
    // The numbers of the messages received, once there are at least `count` (or two seconds have
    // passed).
    std::vector<std::int32_t> received(std::size_t count = 0) const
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

    // The texts of the messages of one number received so far, in order.
    std::vector<std::string> texts(std::int32_t number) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [n, text] : texts_) {
            if (n == number) {
                out.push_back(text);
            }
        }
        return out;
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
                    texts_.emplace_back(message.number, message.text);
                }
                const auto answer = answers_.find(message.number);
                if (message.number == closingOn_) {
                    const std::string out = platform::link::EncodeLinkMessage(19, "");
                    socket->write(out.data(), static_cast<qint64>(out.size()));
                    socket->waitForBytesWritten(1000);
                } else if (answer != answers_.end()) {
                    const std::string out = platform::link::EncodeLinkMessage(message.number, answer->second);
                    socket->write(out.data(), static_cast<qint64>(out.size()));
                    socket->waitForBytesWritten(1000);
                }
            }
        }
    }

    std::string name_;
    std::map<std::int32_t, std::string> answers_;
    std::int32_t closingOn_ = 0;
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::int32_t> received_;
    std::vector<std::pair<std::int32_t, std::string>> texts_;
};

} // namespace kmhelper::test
