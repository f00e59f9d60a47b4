#pragma once

// The main program's end of the helper link: the helper programs (KMHelper, Fedlink) ask for the
// series and write values into it with numbered messages over the program's local socket
// (platform/link/helper_endpoint.h). Every message of an attached helper is answered with a message
// of the same number (1 and 19 apart); the answer is built in the outgoing text
// (km::scoring::HelperOutText) and sent to the helper that asked.
//
// Messages are taken one at a time from a queue, in the order they came: the socket only queues
// them and says so, and the program handles them from its loop (the series window's event 2000;
// while no series window runs, at once). Only the program with windows has the link: the tools
// without windows connect none (km::wiring::ConnectModulesWithoutWindows).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keelmark/series_file/series_file_writer.h"

namespace km::helper_link {

// The attached helper: 0 none, -1 after a failed start (which blocks new starts until a helper
// says it has closed), otherwise the peer that sent the latest message 1.
std::int32_t HelperWindow();

// Handles every queued message of the helpers and sends the answers.
void HelperMessage();
// Sends the outgoing text to the attached helper as message `number`; nothing when none is attached.
void SendToHelper(std::int32_t number);
// Starts KMHelper with the start step and, for a step other than 0, the rating mode that scoring
// left in the outgoing text.
void StartHelper(std::int32_t step);
// Starts a helper program that may attach to this instance once: a new token goes to it in its
// environment, never on its command line, and is forgotten once the helper has attached with it.
// False when the program could not be started.
bool StartHelperProgram(const std::string& program, const std::vector<std::string>& args);
// Tells an attached helper that the main window or the series closes (message 19).
void TellHelperClosing();

// What is done when a message has come; blank: it is handled at once (programs without windows).
void OnHelperMessageArrived(std::function<void()> arrived);

// The series text of messages 3 to 11: the outgoing text restarts empty, then each record becomes
// one line; true when the line does not fit, after the overflow message.
void HelperTextStart();
bool HelperTextRecord(const km::series_file::SeriesRecord& record);

// The largest outgoing text.
inline constexpr std::size_t kOutgoingLimit = 250000;

// As at start: no helper attached, nothing queued, no token issued; messages handled at once.
void ResetHelperLink();

} // namespace km::helper_link
