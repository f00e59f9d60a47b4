#pragma once

// Sending e-mail: at once through the SMTP server of the global options (SendSmtpMail), or by
// handing the message to the user's own mail program for review (mail_client.h).

#include <string>
#include <vector>

namespace km::services {

// A recipient: an address text as the user typed it (it may hold several addresses) and its kind,
// 1 "to" or 2 "cc"; kind 0 is taken as "to" (and set to 1), any other kind is left out.
struct MailRecipient {
    std::string address; // 1000
    long kind = 1;
};
using MailRecipientList = std::vector<MailRecipient>;
// The files attached, by path (1000 characters each).
using MailAttachmentList = std::vector<std::string>;

// Puts kind 0 entries to 1 and returns the "to" and "cc" address texts.
void SortRecipients(MailRecipientList& recipients, std::vector<std::string>& to, std::vector<std::string>& cc);

// One value of the SMTP connection: the global option when `fromOptions`, else `value`.
struct SmtpValue {
    bool fromOptions = true;
    std::string value;
};
// How long a mail server may keep the program waiting, at connecting and between answers.
inline constexpr long kSmtpTimeoutMs = 90000;
struct SmtpChoice {
    SmtpValue server, from, port, user, password;
    long timeoutMs = kSmtpTimeoutMs;
};

// Sends the message with the files attached. Success shows "Email sent OK" and gives 0; a failure
// shows what went wrong with the conversation with the server (never the password) and gives 1.
int SendSmtpMail(MailRecipientList& recipients, const MailAttachmentList& attachments, const std::string& subject,
                 const std::string& text, const SmtpChoice& choice = {});

} // namespace km::services
