/*
 * Runs server programs as child processes for tests and probes them over loopback TCP. LocalServer
 * forks the program, then tries to connect to its port until it accepts, the child ends or the
 * time runs out. start and stop share the child's process id, which is above zero only while there
 * is a child still to be waited for. SilentServer needs no process: it just holds a listening
 * socket.
 */
#include "tests/support/local_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace km::test {
namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to a free loopback port; the port is written to `port`.
int BoundSocket(int& port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel choose a free port; getsockname then reads back which one it chose.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (s >= 0) {
            close(s);
        }
        port = 0;
        return -1;
    }
    port = ntohs(address.sin_port);
    return s;
}

bool Accepts(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool ok = s >= 0 && connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0) {
        close(s);
    }
    return ok;
}

// Starts `program` with `args`, its output and errors into `log` (/dev/null when blank); the process
// id, or -1.
int Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& log = "")
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // execv takes a null-terminated array of writable strings. The pointers lead into `all`, which
    // must not change after this. Both are built before the fork, so the child has only system
    // calls left to make.
    std::vector<char*> argv;
    for (auto& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const std::string output = log.empty() ? "/dev/null" : log;
    const int pid = fork();
    if (pid == 0) {
        // Appending keeps the log of a first attempt when the server is started again.
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent; RunProgram then returns 127, not -1.
        _exit(127);
    }
    return pid;
}

// The end of a server's log: its own words on why it stopped.
std::string LogEnd(const std::string& log)
{
    std::ifstream in(log, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kShown = 2000;
    // A log of 5000 bytes is shown from byte 3000 on.
    return text.size() > kShown ? text.substr(text.size() - kShown) : text;
}

} // namespace

int FreePort()
{
    int port = 0;
    const int s = BoundSocket(port);
    if (s >= 0) {
        // Closed before returning, so that the server can bind the port itself.
        close(s);
    }
    return port;
}

std::string ServerScript(const std::string& name)
{
    return std::string(KM_SOURCE_SERVERS) + "/" + name;
}

bool ProgramAvailable(const std::string& program)
{
    return access(program.c_str(), X_OK) == 0;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    const int pid = Spawn(program, args);
    int status = 0;
    // A program ended by a signal has no exit status and also gives -1.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

LocalServer::LocalServer(const std::string& program, const std::vector<std::string>& args, int port,
                         const std::string& log)
    : program_(program), args_(args), log_(log), port_(port)
{
    // The second start runs only when the first fails, so a server that hangs both times costs
    // about two minutes.
    running_ = start() || start();
    if (!running_) {
        ADD_FAILURE() << program_ << " did not start on port " << port_ << "; its log " << log_ << " ends:\n"
                      << LogEnd(log_);
    }
}

LocalServer::~LocalServer()
{
    stop();
}

bool LocalServer::start()
{
    // Ends a child left by an attempt that ran out of time, which could still hold the port.
    stop();
    pid_ = Spawn(program_, args_, log_);
    // A server that has not come up after a minute will not: the test fails instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
        if (Accepts(port_)) {
            return true;
        }
        int status = 0;
        // WNOHANG only looks. Once the child is reaped its id may be reused, so it is cleared
        // before stop could signal it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1; // it ended: its log says why
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void LocalServer::stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits until the server has really ended, leaving no zombie behind.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

SilentServer::SilentServer()
{
    socket_ = BoundSocket(port_);
    if (socket_ >= 0) {
        // Nothing calls accept: clients connect and then wait, and 16 bounds the queue.
        listen(socket_, 16);
    }
}

SilentServer::~SilentServer()
{
    if (socket_ >= 0) {
        close(socket_);
    }
}

} // namespace km::test
