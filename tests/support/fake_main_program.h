#pragma once

// A main program played by a test on a thread of its own, for the helpers that talk to it over the
// link (their exchanges wait in the test's thread). It answers the messages of its script, stays
// silent for the others and keeps every message it was sent, so a test can see what would land in
// the series.
//
// Its answers are put in the link's form before the helper connects, and a long one goes out a
// piece at a time as the helper reads it: an answer of the link's greatest size (64 MB) starts on
// the wire the moment it is asked for, not after it has been built and copied whole, which on a
// busy machine took longer than the helper waits for its reply.

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/link/link_messages.h"

namespace platform::link {
// A message by its number in a test's failure.
inline void PrintTo(Msg message, std::ostream* out)
{
    *out << NumberOf(message);
}
} // namespace platform::link

namespace km::test {

using platform::link::LinkMessage;
using platform::link::Msg;

// How the main program strays from its script. Msg{} names no message.
struct FakeMainBehaviour {
    Msg silentOn{};                  // a message never answered
    Msg closingOn{};                 // a message answered with the closing message
    bool acknowledgeRecords = false; // the record messages answered with their number
    Msg holdOn{};                    // a message whose every answer waits for release()
};

class FakeMainProgram {
public:
    FakeMainProgram(std::string name, const std::map<Msg, std::string>& answers, FakeMainBehaviour behaviour = {})
        : name_(std::move(name)), behaviour_(behaviour)
    {
        for (const auto& [number, text] : answers) {
            replies_[number] = platform::link::EncodeLinkMessage(number, text);
        }
        if (behaviour_.acknowledgeRecords) {
            for (const Msg record : {Msg::EntryRecord, Msg::SeriesLevelRecord}) {
                replies_.try_emplace(record, platform::link::EncodeLinkMessage(record, ""));
            }
        }
        std::promise<void> listening;
        auto ready = listening.get_future();
        // A QThread, which the socket notifiers of Qt require of the thread they run on.
        thread_.reset(QThread::create([this, &listening] { run(listening); }));
        thread_->start();
        ready.wait();
    }
    ~FakeMainProgram()
    {
        stop_ = true;
        thread_->wait();
    }
    FakeMainProgram(const FakeMainProgram&) = delete;
    FakeMainProgram& operator=(const FakeMainProgram&) = delete;

    // Sends the main program's closing message, unasked.
    void sendClosing() { closing_ = true; }
    // Lets the oldest answer held back (FakeMainBehaviour::holdOn) go.
    void release() { ++released_; }
    // How many answers are held back now.
    int held() const { return held_; }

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

    // The numbers of the messages received, waiting as received() does.
    std::vector<Msg> numbers(std::size_t count = 0) const
    {
        std::vector<Msg> out;
        for (const auto& message : received(count)) {
            out.push_back(message.number);
        }
        return out;
    }

    // The texts of the messages of one number received so far, in order.
    std::vector<std::string> texts(Msg number) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& message : received_) {
            if (message.number == number) {
                out.push_back(message.text);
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
            if (closing_.exchange(false)) {
                send(*socket, closingBytes_);
            }
            for (; released_ > 0 && held_ > 0; --released_, --held_) {
                answer(*socket, behaviour_.holdOn);
            }
            if (!waitForInput(*socket)) {
                continue;
            }
            QByteArray bytes = socket->readAll();
            skipGreeting(greeting, bytes);
            reader.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            LinkMessage message;
            std::uint32_t size = 0;
            while (reader.next(message, size) == platform::link::LinkMessageReader::Next::Message) {
                {
                    std::lock_guard lock(mutex_);
                    received_.push_back(message);
                }
                if (behaviour_.holdOn != Msg{} && message.number == behaviour_.holdOn) {
                    ++held_;
                } else {
                    answer(*socket, message.number);
                }
            }
        }
    }

    // The helper's greeting comes before its first message and is not framed as one.
    static void skipGreeting(std::string& greeting, QByteArray& bytes)
    {
        if (greeting.size() >= platform::link::kHelperGreeting.size()) {
            return;
        }
        const auto take = std::min<qsizetype>(
            bytes.size(), static_cast<qsizetype>(platform::link::kHelperGreeting.size() - greeting.size()));
        greeting.append(bytes.constData(), static_cast<std::size_t>(take));
        bytes.remove(0, take);
    }

    void answer(QLocalSocket& socket, Msg number)
    {
        if (behaviour_.silentOn != Msg{} && number == behaviour_.silentOn) {
            return;
        }
        if (behaviour_.closingOn != Msg{} && number == behaviour_.closingOn) {
            send(socket, closingBytes_);
            return;
        }
        const auto reply = replies_.find(number);
        if (reply != replies_.end()) {
            send(socket, reply->second);
        }
    }

    // Queues a message's bytes (which this object keeps until it ends) behind those still to go.
    void send(QLocalSocket& socket, std::string_view bytes)
    {
        outgoing_.push_back(bytes);
        feed(socket);
    }

    // Hands the socket the queued bytes a piece at a time, while it holds less than a piece, and
    // puts on the wire what the helper's side takes now.
    void feed(QLocalSocket& socket)
    {
        while (!outgoing_.empty() && socket.bytesToWrite() < static_cast<qint64>(kPiece)) {
            std::string_view& next = outgoing_.front();
            const std::string_view piece = next.substr(0, kPiece);
            socket.write(piece.data(), static_cast<qint64>(piece.size()));
            next.remove_prefix(piece.size());
            if (next.empty()) {
                outgoing_.pop_front();
            }
        }
        socket.flush();
    }

    // Waits a moment for the helper's bytes, sending the queued ones meanwhile; true when some came.
    bool waitForInput(QLocalSocket& socket)
    {
        feed(socket);
        if (socket.bytesToWrite() == 0) {
            return socket.waitForReadyRead(50);
        }
        socket.waitForBytesWritten(50);
        return socket.bytesAvailable() > 0;
    }

    static constexpr std::size_t kPiece = 256 * 1024;

    std::string name_;
    std::map<Msg, std::string> replies_; // each scripted answer in the link's form
    const std::string closingBytes_ = platform::link::EncodeLinkMessage(Msg::Closing, "");
    std::deque<std::string_view> outgoing_;
    FakeMainBehaviour behaviour_;
    std::atomic<bool> closing_{false};
    std::atomic<int> released_{0};
    std::atomic<int> held_{0};
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<LinkMessage> received_;
};

} // namespace km::test
