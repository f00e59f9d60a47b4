/*
 * Sends one message through an SMTP server and tells the user how it went. SendSmtpMail settles
 * each connection value from the caller's choice or the global options, has SortRecipients split
 * the addresses, and passes account and message to the platform's mailer. The mailer's result
 * alone decides between 0 and 1; the log it is given is shown only on failure.
 */
#include "keelmark/services/mail.h"

#include <charconv>

#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/net/smtp.h"

namespace km::services {
namespace {

std::string Chosen(const SmtpValue& choice, const std::string& option)
{
    return choice.fromOptions ? option : choice.value;
}

long PortNumber(const std::string& text)
{
    // from_chars leaves n alone when it finds no number or one too large for a long, so such text
    // gives 25. It stops at the first character that is no digit: "587x" gives 587.
    const std::string port = Trimmed(text);
    long n = 25;
    std::from_chars(port.data(), port.data() + port.size(), n);
    return n;
}

} // namespace

void SortRecipients(MailRecipientList& recipients, std::vector<std::string>& to, std::vector<std::string>& cc)
{
    // The change from 0 to 1 is made in the caller's list. Addresses are appended, so whatever the
    // two vectors already hold stays in front.
    for (auto& r : recipients) {
        if (r.kind == 0) {
            r.kind = 1;
        }
        if (r.kind == 1) {
            to.push_back(r.address);
        } else if (r.kind == 2) {
            cc.push_back(r.address);
        }
    }
}

int SendSmtpMail(MailRecipientList& recipients, const MailAttachmentList& attachments, const std::string& subject,
                 const std::string& text, const SmtpChoice& choice)
{
    platform::net::SmtpAccount account;
    account.server = Trimmed(Chosen(choice.server, Options.SmtpServer));
    std::string port = Chosen(choice.port, Options.SmtpPort);
    if (IsBlank(port)) {
        port = "25";
    }
    account.port = PortNumber(port);
    account.user = Clip(Chosen(choice.user, Options.SmtpUser));
    account.password = Clip(Chosen(choice.password, Options.SmtpPass));
    account.timeoutMs = choice.timeoutMs;

    platform::net::MailMessage message;
    message.from = Trimmed(Chosen(choice.from, Options.SmtpFrom));
    SortRecipients(recipients, message.to, message.cc);
    message.subject = subject;
    message.text = text;
    message.attachments = attachments;

    // Neither this warning nor the next ends the call: the attempt is still made, and its result
    // is reported after them.
    if (message.from.empty()) {
        MyMessage(Translate("Warning - no email address set up in SMTP tab of global options - you need to configure "
                            "SMTP before sending emails in this way."));
    }
    if (account.server.empty()) {
        MyMessage(Translate("Warning - no server set up in SMTP tab of global options - you need to configure SMTP "
                            "before sending emails in this way."));
    }
    std::string log;
    const auto sent = platform::net::SmtpSend(account, message, log);
    if (sent.ok) {
        MyMessage(Translate("Email sent OK"));
        return 0;
    }
    // The log stands where the mailer's log stood; the last line says what ended the attempt.
    MessageList(Translate("There was a problem sending your email; details appear below.") + "\r\n\r\n" + log +
                "\r\n\r\n" + sent.error);
    return 1;
}

} // namespace km::services
