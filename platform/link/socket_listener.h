#pragma once

// The local socket on which an instance of the program is reached (instances.h): by another instance
// asking it to come to the front, and by the helper programs it started. Anyone on the machine who may
// enter the folder can connect, so the listener guards itself: a connection has a few seconds to be
// taken over (a helper attaching, a request answered) before it is closed, only so many connections
// may wait at once (the oldest gives way to a newcomer), and running out of file descriptors refuses the newest
// connection instead of closing the listener for the rest of the run.

#include <functional>
#include <memory>
#include <string>

class QLocalSocket;

namespace platform::link {

// How many connections may wait at once before they are attached or answered; when one more comes,
// the oldest of them is closed.
inline constexpr int kMostWaitingConnections = 16;
// How long a connection may wait, in milliseconds: five seconds, shorter in tests.
int ConnectionWaitMs();
void SetConnectionWaitMs(int ms);

class SocketListener {
public:
    // What the reader of a waiting connection made of the bytes that have come on it.
    enum class Arrival {
        Incomplete, // more must come: it goes on waiting
        TakenOver,  // the reader keeps the connection open and looks after it from now on
        Answered,   // done with: the listener closes it
    };
    // `arrived` is told of each new connection once bytes have come on it (and again as more come),
    // until it is taken over, answered or closed.
    explicit SocketListener(std::function<Arrival(QLocalSocket*)> arrived);
    ~SocketListener();
    SocketListener(const SocketListener&) = delete;
    SocketListener& operator=(const SocketListener&) = delete;

    // Listens on `path` (a socket file there is replaced); false when it cannot.
    bool listen(const std::string& path);
    // Stops listening, removes the socket file and closes the connections still waiting.
    void close();
    bool listening() const;

    // How many connections wait now.
    int waiting() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::link
