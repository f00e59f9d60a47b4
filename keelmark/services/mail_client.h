#pragma once

// Handing a message to the user's own mail program, which shows it for review before it is sent:
// the desktop's mail hand-off (xdg-email) is started with the recipients, subject, text and
// attachments as separate arguments. A session is opened first and closed afterwards; failures are
// kept as the mail-client error texts (SmapiErrorText).

#include <string>

#include "keelmark/services/mail.h"

namespace km::services {

// The words for a mail-client result code (blank for 0).
std::string SmapiErrorText(long code);

// Opens a session (the profile and password are not needed by the desktop's hand-off): its handle,
// or 0 with the error text kept.
long SmapiLogon(const std::string& profile, const std::string& password);
// Hands the message over: the result code (0 when handed over), its error text kept.
long SmapiSend(MailRecipientList& recipients, const MailAttachmentList& attachments, const std::string& subject,
               const std::string& text);
// The error text of the last call.
std::string SmapiLastError();
// Ends the session.
void SmapiLogoff();

// Back to no session (the program's reset).
void ResetMailClient();

} // namespace km::services
