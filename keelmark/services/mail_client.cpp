/*
 * Hands a message to the desktop's mail program by starting xdg-email. One State serves the whole
 * program: SmapiLogon opens the session that SmapiSend requires, and SmapiLogoff closes it.
 * SmapiSend returns its result through Kept, which also stores the matching text for
 * SmapiLastError. So a caller logs on, sends, reads the error text if the code is not 0, and logs
 * off.
 */
#include "keelmark/services/mail_client.h"

#include <array>
#include <filesystem>
#include <utility>

#include "platform/files/codepage.h"
#include "platform/process/start_program.h"

namespace km::services {
namespace {

// These codes are positions in the text table of SmapiErrorText, so a number and its text must
// change together: 11 finds "Attachment Not Found" and 25 "Invalid Recipients".
constexpr long kNotSent = 1;
constexpr long kFailure = 2;
constexpr long kAttachmentNotFound = 11;
constexpr long kInvalidSession = 19;
constexpr long kInvalidRecipients = 25;

constexpr std::size_t kSubjectWidth = 255;
constexpr std::size_t kTextWidth = 8192;
constexpr std::size_t kMaxRecipients = 1000;
constexpr std::size_t kMaxAttachments = 100;

struct MailClientState {
    long session = 0;
    bool loggedOn = false;
    std::string lastError;
};
MailClientState State;

// Returns the code unchanged, so that a result can be stored and returned in one expression. Code
// 0 stores a blank text and so wipes an earlier error.
long Kept(long code)
{
    State.lastError = SmapiErrorText(code);
    return code;
}

} // namespace

std::string SmapiErrorText(long code)
{
    static constexpr std::array<const char*, 27> texts = {"",
                                                          "Message not sent",
                                                          "Failure",
                                                          "Login Failure",
                                                          "Disk Full",
                                                          "Insufficient Memory",
                                                          "Access Denied",
                                                          nullptr,
                                                          "Too Many MAPI Sessions",
                                                          "Too Many Files",
                                                          "Too Many Recipients",
                                                          "Attachment Not Found",
                                                          "Attachment Open Failure",
                                                          "Attachment Write Failure",
                                                          "Unknown Recipient",
                                                          "Bad Recipient",
                                                          "No Messages",
                                                          "Invalid Message",
                                                          "Text Too Large",
                                                          "Invalid Session",
                                                          "Type Not Supported",
                                                          "Ambig Recipient",
                                                          "Message In Use",
                                                          "Network Failure",
                                                          "Invalid Editfields",
                                                          "Invalid Recipients",
                                                          "Feature Not Supported"};
    // The null entry at 7 has to be caught before it is made into a string, which a null pointer
    // must not be. Codes 7, 27 and -1 all take the numbered text below, such as "Unknown MAPI
    // error 7".
    if (code >= 0 && code < static_cast<long>(texts.size()) && texts[static_cast<std::size_t>(code)] != nullptr) {
        return texts[static_cast<std::size_t>(code)];
    }
    return "Unknown MAPI error " + std::to_string(code);
}

long SmapiLogon(const std::string&, const std::string&)
{
    // The handle is 1 at every logon, so a second logon does not open a separate session; it
    // renews the one there is.
    State.session = 1;
    State.loggedOn = true;
    Kept(0);
    return State.session;
}

long SmapiSend(MailRecipientList& recipients, const MailAttachmentList& attachments, const std::string& subject,
               const std::string& text)
{
    if (State.session == 0) {
        return Kept(kInvalidSession);
    }
    if (!State.loggedOn) {
        return Kept(kFailure);
    }
    // This shortens the caller's own list, before sorting: entries past the first 1000 are lost
    // whether they are "to" or "cc".
    if (recipients.size() > kMaxRecipients) {
        recipients.resize(kMaxRecipients);
    }
    std::vector<std::string> to;
    std::vector<std::string> cc;
    SortRecipients(recipients, to, cc);
    // Every value is an argument of its own (StartProgram passes them as UTF-8), so quotes or
    // blanks in a subject or name are only text.
    std::vector<std::string> args{"--utf8", "--subject", subject.substr(0, kSubjectWidth), "--body",
                                  text.substr(0, kTextWidth)};
    for (const auto& address : cc) {
        args.insert(args.end(), {"--cc", address});
    }
    // Attachments past the first 100 are neither tested nor passed on. One missing file ends the
    // call before anything is started, and since this test precedes the one for an empty "to"
    // list, a message with both faults reports 11, not 25.
    for (std::size_t i = 0; i < attachments.size() && i < kMaxAttachments; ++i) {
        if (!std::filesystem::exists(platform::files::NameToSystem(attachments[i]))) {
            return Kept(kAttachmentNotFound);
        }
        args.insert(args.end(), {"--attach", attachments[i]});
    }
    if (to.empty()) {
        return Kept(kInvalidRecipients);
    }
    // The "to" addresses have no option name before them: xdg-email takes its plain arguments as
    // the recipients, so they follow the options.
    for (const auto& address : to) {
        args.push_back(address);
    }
    // 0 means that StartProgram reported success, not that the message was sent; the user may
    // still drop it in the mail program.
    return Kept(platform::process::StartProgram("xdg-email", args) ? 0 : kNotSent);
}

std::string SmapiLastError()
{
    return State.lastError;
}

void SmapiLogoff()
{
    // The last error text is left in place, so it can still be read after the session is closed;
    // ResetMailClient clears it too.
    State.loggedOn = false;
    State.session = 0;
}

void ResetMailClient()
{
    State = MailClientState{};
}

} // namespace km::services
