/*
 * Starts the delivery tests' servers and reads back what they recorded. Each constructor leaves
 * server_ null when its available() is false, so running() is then false too. Otherwise it starts
 * a LocalServer on port_, which the member initialiser picked before the constructor's body runs.
 * The mail and web accessors keep nothing in memory: each call reads the file in folder_ again.
 */
#include "tests/support/test_servers.h"

#include <filesystem>
#include <fstream>

#include "tests/support/fixtures.h"

namespace km::test {
namespace {

constexpr const char* kVsftpd = "/usr/sbin/vsftpd";

// Tries the import in a Python process of its own and takes exit status 0 as yes; each call starts
// that process again.
bool PythonHas(const std::string& module)
{
    if (!ProgramAvailable(kSystemPython)) {
        return false;
    }
    return RunProgram(kSystemPython, {"-c", "import " + module}) == 0;
}

} // namespace

FtpTestServer::FtpTestServer(const std::string& folder) : folder_(folder)
{
    if (!available()) {
        return;
    }
    // Makes folder_ as well when it is missing, since root() lies inside it; the two files below
    // need it.
    std::filesystem::create_directories(root());
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // server starts; the same holds for the configuration below.
    std::ofstream(folder_ + "/passwords") << kPassword << "\n";
    // Runs as the user who starts it, without chroot or privilege separation; the anonymous user
    // must give the one listed password, so that a wrong password is refused.
    std::ofstream(folder_ + "/vsftpd.conf")
        << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port_
        << "\nbackground=NO\nrun_as_launching_user=YES\n"
           "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\n"
           "anon_upload_enable=YES\nanon_other_write_enable=YES\nascii_upload_enable=YES\n"
           "anon_root="
        << root() << "\nsecure_email_list_enable=YES\nemail_password_file=" << folder_
        << "/passwords\n"
           "pasv_enable=YES\nport_enable=YES\nconnect_from_port_20=NO\n"
           "seccomp_sandbox=NO\nxferlog_enable=NO\nvsftpd_log_file="
        << folder_ << "/vsftpd.log\n";
    server_ = std::make_unique<LocalServer>(kVsftpd, std::vector<std::string>{folder_ + "/vsftpd.conf"}, port_,
                                            folder_ + "/vsftpd.out");
}

bool FtpTestServer::available()
{
    return ProgramAvailable(kVsftpd);
}

SmtpTestServer::SmtpTestServer(const std::string& folder, const std::string& user, const std::string& password)
    : folder_(folder)
{
    if (!available()) {
        return;
    }
    std::vector<std::string> args{ServerScript("smtp_server.py"), std::to_string(port_), folder_};
    // The script takes its arguments by position: port, folder, then user and password as a pair.
    // A password given without a user is dropped.
    if (!user.empty()) {
        args.push_back(user);
        args.push_back(password);
    }
    server_ = std::make_unique<LocalServer>(kSystemPython, args, port_, folder_ + "/smtp_server.log");
}

bool SmtpTestServer::available()
{
    return PythonHas("aiosmtpd");
}

std::string SmtpTestServer::message(int n) const
{
    // Message 3, for example, is read from mail-3.eml.
    return ReadBytes(folder_ + "/mail-" + std::to_string(n) + ".eml");
}

std::string SmtpTestServer::asRead(int n) const
{
    return ReadBytes(folder_ + "/mail-" + std::to_string(n) + ".read");
}

std::string SmtpTestServer::envelope(int n) const
{
    return ReadBytes(folder_ + "/mail-" + std::to_string(n) + ".env");
}

WebTestServer::WebTestServer(const std::string& folder) : folder_(folder)
{
    if (!available()) {
        return;
    }
    server_ = std::make_unique<LocalServer>(
        kSystemPython, std::vector<std::string>{ServerScript("http_server.py"), std::to_string(port_), folder_}, port_,
        folder_ + "/http_server.log");
}

bool WebTestServer::available()
{
    return ProgramAvailable(kSystemPython);
}

std::string WebTestServer::url(const std::string& path) const
{
    // The slash is added here, so `path` comes without one: "quiet/a" gives "/quiet/a" after the
    // port. Nothing is escaped.
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void WebTestServer::page(const std::string& name, const std::string& bytes) const
{
    // Binary mode keeps the bytes as given, and a page of the same name is replaced.
    std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
}

std::string WebTestServer::posts() const
{
    return ReadBytes(folder_ + "/posts.txt");
}

std::string WebTestServer::gets() const
{
    return ReadBytes(folder_ + "/gets.txt");
}

std::string WebTestServer::postHeaders() const
{
    return ReadBytes(folder_ + "/headers.txt");
}

} // namespace km::test
