// An instance's socket stays open to its own helpers whatever else connects to it: connections that
// never say anything, or never attach, are closed after a wait; a crowd of them is turned away at the
// door; and running out of file descriptors refuses a connection instead of closing the listener.
#include "platform/link/socket_listener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/link/helper_client.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "tests/support/fixtures.h"

namespace {

constexpr char kToken[] = "00112233445566778899aabbccddeeff";

template <class Done> bool PumpUntil(Done done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done()) {
            return true;
        }
        if (clock.elapsed() >= ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

int ConnectRaw(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A child process that opens `count` connections to `path`, says nothing on them, writes one byte
// to `ready` once they are open (or given up on) and keeps them until it is killed.
pid_t IdleCrowd(const std::string& path, int count, int ready)
{
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    for (int k = 0; k < count; ++k) {
        (void)ConnectRaw(path); // a full backlog makes the last ones wait, which is what a crowd does
    }
    const char byte = 1;
    (void)::write(ready, &byte, 1);
    ::pause();
    ::_exit(0);
}

// A descriptor that is closed from the far end reads as end of file.
bool ClosedByFarEnd(int fd)
{
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

class SocketListenerTest : public ::testing::Test {
protected:
    SocketListenerTest()
    {
        platform::link::SetInstanceFolder(dir_.path());
        platform::link::SetHelperToken(kToken);
        platform::link::SetHelperArrival([this] { ++arrivals_; });
        platform::link::SetHelperRefusal([this](const std::string& reason) { refusals_.push_back(reason); });
        EXPECT_TRUE(platform::link::RegisterInstance("ListenerTestMain"));
        server_ = platform::link::HelperLinkServer();
        EXPECT_FALSE(server_.empty()) << "not listening in " << dir_.path();
    }
    ~SocketListenerTest() override
    {
        platform::link::SetConnectionWaitMs(5000);
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
        platform::link::ResetHelperEndpoint();
        platform::link::SetHelperArrival(nullptr);
        platform::link::SetHelperRefusal(nullptr);
    }

    // A helper as the helper programs connect: the greeting, then its attaching message with the
    // token. True once the main side has taken it as attached (that message is queued).
    bool HelperAttaches(platform::link::LinkClient& helper)
    {
        if (!helper.connectTo(server_, 2000) || !helper.send(platform::link::Msg::Attach, kToken)) {
            return false;
        }
        platform::link::PeerMessage message;
        return PumpUntil([&] { return platform::link::TakeHelperMessage(message); }) &&
               message.number == platform::link::Msg::Attach;
    }

    km::test::ShortTempDir dir_;
    std::string server_;
    int arrivals_ = 0;
    std::vector<std::string> refusals_;
};

TEST_F(SocketListenerTest, AConnectionThatSaysNothingIsClosedAfterTheWait)
{
    platform::link::SetConnectionWaitMs(200);
    const int silent = ConnectRaw(server_);
    ASSERT_GE(silent, 0);
    EXPECT_TRUE(PumpUntil([&] { return ClosedByFarEnd(silent); }, 3000));
    ::close(silent);
}

TEST_F(SocketListenerTest, AHelperThatGreetsButNeverAttachesIsClosedAfterTheWait)
{
    platform::link::SetConnectionWaitMs(200);
    const int greeter = ConnectRaw(server_);
    ASSERT_GE(greeter, 0);
    ASSERT_EQ(::write(greeter, platform::link::kHelperGreeting.data(), platform::link::kHelperGreeting.size()),
              static_cast<ssize_t>(platform::link::kHelperGreeting.size()));
    EXPECT_TRUE(PumpUntil([&] { return ClosedByFarEnd(greeter); }, 3000));
    ::close(greeter);
    EXPECT_EQ(platform::link::HelpersNotYetAttached(), 0);
    ASSERT_FALSE(refusals_.empty());
    EXPECT_NE(refusals_.back().find("did not attach in time"), std::string::npos) << refusals_.back();
}

TEST_F(SocketListenerTest, TwoThousandIdleConnectionsLeaveTheLinkWorkingForAHelper)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t crowd = IdleCrowd(platform::link::HelperLinkServer(), 2000, ready[1]);
    char byte = 0;
    // The crowd's connects wait on the backlog until the listener takes them: keep the loop running.
    PumpUntil(
        [&] {
            pollfd wait{ready[0], POLLIN, 0};
            return ::poll(&wait, 1, 0) == 1;
        },
        60000);
    (void)::read(ready[0], &byte, 1);
    PumpFor(200);

    platform::link::LinkClient helper(1000);
    EXPECT_TRUE(HelperAttaches(helper));
    struct stat info {};
    EXPECT_EQ(::stat(server_.c_str(), &info), 0) << "the socket file is gone";
    ::kill(crowd, SIGKILL);
    ::waitpid(crowd, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SocketListenerTest, RunningOutOfDescriptorsRefusesConnectionsButKeepsListening)
{
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit few = saved;
    few.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    // Use up every descriptor this process may have, but one for each of the connections below.
    std::vector<int> filler;
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
        filler.push_back(fd);
    }
    std::vector<int> refused;
    for (int k = 0; k < 3; ++k) {
        ::close(filler.back());
        filler.pop_back();
    }
    for (int k = 0; k < 3; ++k) {
        refused.push_back(ConnectRaw(server_)); // takes the freed descriptors: none is left to accept
    }
    PumpFor(300);
    for (const int fd : filler) {
        ::close(fd);
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    for (const int fd : refused) {
        EXPECT_TRUE(fd < 0 || ClosedByFarEnd(fd));
        ::close(fd);
    }
    platform::link::LinkClient helper(1000);
    EXPECT_TRUE(HelperAttaches(helper));
}

// ---- The folder the socket and entries live in

class RuntimeFolderTest : public ::testing::Test {
protected:
    RuntimeFolderTest()
    {
        ::chmod(dir_.path().c_str(), 0755);
        Save("XDG_RUNTIME_DIR", runtime_);
        Save("TMPDIR", temp_);
        ::setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    ~RuntimeFolderTest() override
    {
        Restore("XDG_RUNTIME_DIR", runtime_);
        Restore("TMPDIR", temp_);
    }

    static void Save(const char* name, std::string& value)
    {
        const char* now = std::getenv(name);
        value = now != nullptr ? std::string("=") + now : std::string();
    }
    static void Restore(const char* name, const std::string& value)
    {
        if (value.empty()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value.c_str() + 1, 1);
        }
    }

    // A folder that another user made first.
    std::string Foreign(const std::string& name, mode_t mode) const
    {
        const std::string folder = dir_.file(name);
        EXPECT_EQ(::mkdir(folder.c_str(), mode), 0);
        EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ::chmod(folder.c_str(), mode);
        return folder;
    }

    km::test::TempDir dir_;
    std::string runtime_;
    std::string temp_;
};

TEST_F(RuntimeFolderTest, AFolderOfAnotherUserIsPassedOverForAPrivateOne)
{
    if (::getuid() != 0) {
        GTEST_SKIP() << "only root can make a folder of another user";
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string taken = Foreign("keelmark-" + std::to_string(::getuid()), 0777);

    const std::string folder = platform::link::InstanceFolder();
    ASSERT_FALSE(folder.empty()) << "the link would stay closed";
    EXPECT_NE(folder, taken);
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_EQ(platform::link::InstanceFolder(), folder) << "one folder for the whole run";
}

// Without a runtime folder, and with the shared name taken by another user, each run has a folder
// of its own: a normal end removes it, and a start removes those of this user's runs that were
// killed (their entries name ended processes), not those of runs still going nor one just made.
TEST_F(RuntimeFolderTest, AFolderOfItsOwnGoesAtTheEndAndOneAKilledRunLeftAtTheNextStart)
{
    if (::getuid() != 0) {
        GTEST_SKIP() << "only root can make a folder of another user";
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    Foreign("keelmark-" + std::to_string(::getuid()), 0777);
    const std::string prefix = dir_.file("keelmark-" + std::to_string(::getuid()) + "-");
    const auto runFolder = [](const std::string& folder, std::int64_t pid, const std::string& started) {
        ::mkdir(folder.c_str(), 0700);
        platform::link::InstanceEntry entry;
        entry.pid = pid;
        entry.started = started;
        entry.server = folder + "/" + entry.id() + ".sock";
        std::ofstream(entry.server) << "";
        EXPECT_TRUE(platform::link::WriteInstanceEntry(folder, entry));
    };
    const std::string killed = prefix + "Ab12Cd";
    runFolder(killed, ::getpid(), "1"); // this process number, but not this process: it has ended
    const std::string going = prefix + "Ef34Gh";
    runFolder(going, ::getppid(), platform::link::ProcessStartMark(::getppid()));
    const std::string justMade = prefix + "Ij56Kl";
    ::mkdir(justMade.c_str(), 0700);

    ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
    const std::string own = platform::link::InstanceFolder();
    EXPECT_EQ(own.rfind(prefix, 0), 0U) << own;
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(going));
    EXPECT_TRUE(std::filesystem::exists(justMade));
    platform::link::UnregisterInstance();
    EXPECT_FALSE(std::filesystem::exists(own));
}

TEST_F(RuntimeFolderTest, ARuntimeFolderThatIsNotTheUsersOwnIsNotUsed)
{
    if (::getuid() != 0) {
        GTEST_SKIP() << "only root can make a folder of another user";
    }
    struct Case {
        const char* what;
        std::string runtime;
    };
    const std::string open = dir_.file("open-runtime");
    ::mkdir(open.c_str(), 0777);
    ::chmod(open.c_str(), 0777);
    for (const Case& c : {Case{"another user's", Foreign("foreign-runtime", 0700)}, Case{"open to all", open}}) {
        ::setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
        const std::string folder = platform::link::InstanceFolder();
        EXPECT_FALSE(folder.empty()) << c.what;
        EXPECT_EQ(folder.rfind(c.runtime, 0), std::string::npos) << c.what << ": " << folder;
    }
}

} // namespace
