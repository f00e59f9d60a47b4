#pragma once

// "Send news to Y&Y": an event report, the results so far and up to three photos sent to the
// magazine's news desk by e-mail (at once over SMTP, or through the user's mail program).

namespace km::publishing {

// The window's response: 1 when closed by Cancel (or Close after a send), 2 by the close box.
int WinPubToYandY();

} // namespace km::publishing
