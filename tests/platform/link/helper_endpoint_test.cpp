// The main side's end of the helper link refuses a peer that runs as another user, whatever token it
// brings. (Needs a process that can become another user: skipped unless the tests run as root.)
#include "platform/link/helper_endpoint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/link/link_messages.h"
#include "tests/support/fixtures.h"

namespace {

constexpr char kToken[] = "0011223344556677";

// A child process that becomes `uid`, connects to `path` and sends the greeting and its attaching
// message with the token.
pid_t ConnectAs(uid_t uid, const std::string& path)
{
    const std::string bytes = std::string(platform::link::kHelperGreeting) +
                              platform::link::EncodeLinkMessage(platform::link::Msg::Attach, kToken);
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) {
        ::_exit(2);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::_exit(3);
    }
    char c = 0;
    (void)::read(fd, &c, 1); // until the other side closes
    ::_exit(0);
}

TEST(HelperEndpoint, APeerOfAnotherUserIsRefusedEvenWithTheToken)
{
    if (::getuid() != 0) {
        GTEST_SKIP() << "only root can connect as another user";
    }
    km::test::ShortTempDir dir;
    ::chmod(dir.path().c_str(), 0755); // the other user may reach this test's own socket
    const std::string path = dir.file("endpoint.sock");
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    platform::link::SetHelperToken(kToken);
    std::string refusal;
    platform::link::SetHelperRefusal([&refusal](const std::string& reason) { refusal = reason; });
    bool arrived = false;
    platform::link::SetHelperArrival([&arrived] { arrived = true; });

    const pid_t child = ConnectAs(65534, path);
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QLocalSocket* socket = server.nextPendingConnection();
    socket->waitForReadyRead(2000);
    socket->read(static_cast<qint64>(platform::link::kHelperGreeting.size()));
    platform::link::AdoptHelperSocket(socket);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(refusal.find("another user"), std::string::npos) << refusal;
    EXPECT_FALSE(arrived);
    platform::link::PeerMessage message;
    EXPECT_FALSE(platform::link::TakeHelperMessage(message));
    platform::link::ResetHelperEndpoint();
    platform::link::SetHelperArrival(nullptr);
    platform::link::SetHelperRefusal(nullptr);
}

} // namespace
