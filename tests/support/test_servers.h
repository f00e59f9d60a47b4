#pragma once

// The FTP, mail and web servers of the delivery tests, each with a private configuration in a
// folder of the test's own and a free port on 127.0.0.1. `available()` is false when the server
// program is not installed (the test then skips); `running()` says the server answers.

#include <memory>
#include <string>

#include "tests/support/local_server.h"

namespace km::test {

// vsftpd, anonymous log-on ("anonymous") with one accepted password; uploads land in root().
class FtpTestServer {
public:
    static constexpr const char* kUser = "anonymous";
    static constexpr const char* kPassword = "quay.7";

    explicit FtpTestServer(const std::string& folder);
    static bool available();
    bool running() const { return server_ && server_->running(); }
    int port() const { return port_; }
    std::string root() const { return folder_ + "/root"; }

private:
    std::string folder_;
    int port_ = FreePort();
    std::unique_ptr<LocalServer> server_;
};

// aiosmtpd (tests/support/servers/smtp_server.py): message N is kept as mail-N.eml and its
// envelope as mail-N.env in the folder; with a user name it insists on that user and password.
class SmtpTestServer {
public:
    SmtpTestServer(const std::string& folder, const std::string& user = "", const std::string& password = "");
    static bool available();
    bool running() const { return server_ && server_->running(); }
    int port() const { return port_; }
    std::string message(int n) const; // the data of message n (from 1), blank when none
    // What a mail reader makes of message n (UTF-8, smtp_server.py tells the lines), blank when none.
    std::string asRead(int n) const;
    std::string envelope(int n) const;

private:
    std::string folder_;
    int port_ = FreePort();
    std::unique_ptr<LocalServer> server_;
};

// tests/support/servers/http_server.py: serves the folder's files (a page named with a query, such
// as "query?type=Event&Date=2013-3-5", answers that query alone), records posts in posts.txt and
// their header lines in headers.txt, and answers a post as the path's first part says ("quiet/"
// accepts with an empty body, "reply/" answers a text, "refuse/" a 503, "garbage/" no HTTP at all,
// "silent/" nothing). A GET of "slow/NAME" sends the file NAME one byte a second.
class WebTestServer {
public:
    explicit WebTestServer(const std::string& folder);
    static bool available();
    bool running() const { return server_ && server_->running(); }
    std::string url(const std::string& path) const;
    void page(const std::string& name, const std::string& bytes) const;
    std::string posts() const;
    std::string postHeaders() const;
    // The path and query of every GET so far, one a line (gets.txt).
    std::string gets() const;

private:
    std::string folder_;
    int port_ = FreePort();
    std::unique_ptr<LocalServer> server_;
};

} // namespace km::test
