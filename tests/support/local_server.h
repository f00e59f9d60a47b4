#pragma once

// Servers that a test starts on 127.0.0.1 and stops again: programs (an FTP, mail or web server
// given its own configuration under the test's temporary folder) and a server that never answers.

#include <string>
#include <vector>

namespace km::test {

// A TCP port on 127.0.0.1 that nothing listens on at the moment of asking.
int FreePort();

// The path of a server script under tests/support/servers/.
std::string ServerScript(const std::string& name);

// True when `program` exists and may be run (tests skip when a server program is missing).
bool ProgramAvailable(const std::string& program);

// Runs `program` with `args` (its output dropped) and waits: its exit status, -1 when it did not run.
int RunProgram(const std::string& program, const std::vector<std::string>& args);

// Debian's own Python, which has the server libraries the scripts need.
inline const char* const kSystemPython = "/usr/bin/python3";

// A server process started with an argument list, stopped (and waited for) when the object goes.
class LocalServer {
public:
    // Starts `program`, its output and errors into the file `log`, and waits until it accepts
    // connections on `port` (however long a busy machine makes that) or ends. A server that ends
    // without accepting is started once more; when that one fails too, the test fails with the
    // server's own last words from its log.
    LocalServer(const std::string& program, const std::vector<std::string>& args, int port, const std::string& log);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool running() const { return running_; }
    int port() const { return port_; }

private:
    // Starts the program and waits for it to accept: true once it does.
    bool start();
    void stop();

    std::string program_;
    std::vector<std::string> args_;
    std::string log_;
    int pid_ = -1;
    int port_ = 0;
    bool running_ = false;
};

// A port that accepts connections (the system queues them) and never says a word.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace km::test
