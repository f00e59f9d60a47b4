#pragma once

// Sending a mail through an SMTP server, in the program's own process: no outside mailer, and the
// password goes only to the server. The connection is upgraded to TLS (STARTTLS) when the server
// offers it.

#include <string>
#include <vector>

#include "platform/net/net_result.h"

namespace platform::net {

struct SmtpAccount {
    std::string server;
    long port = 25;
    std::string user; // blank: no log-on
    std::string password;
    long timeoutMs = 90000; // connecting, and every stretch without an answer
};

// Addresses and texts are Windows-1252 as the user typed them; an address text may hold several
// addresses separated by "," or ";", each bare or as "Name <address>".
struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string text;
    std::vector<std::string> attachments; // file paths
};

// Sends `message`. `log` receives the conversation with the server (its answers, the program's
// commands, libcurl's remarks) with the log-on details left out, for showing when sending fails.
NetResult SmtpSend(const SmtpAccount& account, const MailMessage& message, std::string& log);

// The bare addresses of an address text ("A <a@x.org>; b@y.org" gives a@x.org and b@y.org).
std::vector<std::string> MailAddresses(const std::string& text);

} // namespace platform::net
