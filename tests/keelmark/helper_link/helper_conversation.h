#pragma once

// A helper played by the test: it connects to the program's socket and exchanges messages with the
// main side, running the event loop while it waits, since both ends live in the test's thread.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <string>

#include "platform/link/helper_client.h"
#include "platform/link/helper_endpoint.h"

namespace km::helper_link::test {

using platform::link::Msg;

class ScriptedHelper {
public:
    // Connects and attaches with `token`.
    bool attach(const std::string& token)
    {
        if (!client_.connectTo(platform::link::HelperLinkServer(), 2000)) {
            return false;
        }
        client_.send(platform::link::Msg::Attach, token);
        pump(200);
        return true;
    }
    void send(platform::link::Msg number, const std::string& text) { client_.send(number, text); }
    // Sends a message and waits (up to two seconds) for the next message from the main side.
    std::optional<platform::link::LinkMessage> exchange(platform::link::Msg number, const std::string& text)
    {
        send(number, text);
        return await();
    }
    std::optional<platform::link::LinkMessage> await(int waitMs = 2000)
    {
        QElapsedTimer clock;
        clock.start();
        platform::link::LinkMessage message;
        std::uint32_t size = 0;
        while (clock.elapsed() < waitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const auto got = client_.next(message, size, 0);
            if (got == platform::link::LinkClient::Got::Message) {
                return message;
            }
            if (got == platform::link::LinkClient::Got::Closed) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    bool connected() const { return client_.connected(); }
    // Runs the event loop until `done` holds; false when it did not within `waitMs`.
    static bool pumpUntil(const std::function<bool()>& done, int waitMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > waitMs) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    static void pump(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

private:
    platform::link::LinkClient client_{platform::link::kLongestSeriesText};
};

} // namespace km::helper_link::test
