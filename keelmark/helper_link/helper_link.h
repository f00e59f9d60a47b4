#pragma once

// The main program's end of the helper link: the helper programs (KMHelper, Fedlink) ask for the
// series and write values into it with numbered messages over the program's local socket
// (platform/link/helper_endpoint.h). Every message of an attached helper is answered with a message
// of the same number (Msg::Attach and Msg::Closing apart); the answer is built in the outgoing text
// (km::scoring::HelperOutText) and sent to the helper that asked.
//
// Each helper the program started keeps its own attachment, so KMHelper and Fedlink can work at
// the same time; messages that change the series are taken only from them. A series text that does
// not fit in the outgoing text is never sent cut: the helper that asked is told to stop (Msg::Closing),
// so that nothing is worked out from part of a fleet.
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
#include "platform/link/link_messages.h"
#include "platform/process/start_program.h"

namespace km::helper_link {

// The attached KMHelper: 0 none, -1 after a failed start (which blocks new starts until a helper
// says it has closed), otherwise the peer that sent the latest Msg::Attach with KMHelper's token.
std::int32_t HelperWindow();
// The attached Fedlink's peer; 0 none.
std::int32_t FedlinkWindow();
// Whether a helper is attached (KMHelper or Fedlink).
bool HelperAttached();

// Handles every queued message of the helpers and sends the answers. `modal`: another window of the
// program waits for the user above the series window; the helpers are answered all the same (they
// would give up waiting), the current records of the series tables are kept for that window, and a
// rescore a helper asks for is run at the next call from the series window's loop. True when a
// helper has gone (its run has ended).
bool HelperMessage(bool modal = false);
// Sends the outgoing text to the attached helper as message `number`; nothing when none is attached.
void SendToHelper(platform::link::Msg number);
// Starts KMHelper with the start step and, for a step other than None, the rating mode that scoring
// left in the outgoing text.
void StartHelper(platform::link::HelperStartStep step);
// Starts Fedlink (its program file found by the caller) with the link's socket and a token of its own.
void StartFedlink(const std::string& program);
// Starts a helper program of a kind ("kmhelper", "fedlink") that may then attach to this instance
// once: a new token goes to it in its environment, never on its command line, which every user can
// read, and is forgotten once a helper has attached with it. False when it could not be started.
bool StartHelperProgram(const std::string& program, const std::vector<std::string>& args, const std::string& helper,
                        platform::process::StartFailure* failure = nullptr);
// Tells every attached helper that the main window or the series closes (Msg::Closing).
void TellHelperClosing();

// What is done when a message has come; blank: it is handled at once (programs without windows).
void OnHelperMessageArrived(std::function<void()> arrived);

// The series text of the series messages (Msg::SeriesOptions to Msg::ExtraRecords): the outgoing text restarts empty,
// then each record becomes one line; true when the line does not fit, after the overflow message.
void HelperTextStart();
bool HelperTextRecord(const km::series_file::SeriesRecord& record);

// The largest outgoing text: the longest text the link carries to a helper.
inline constexpr std::size_t kOutgoingLimit = platform::link::kLongestSeriesText;
// A smaller limit, so that a test can fill it (0: back to kOutgoingLimit).
void SetOutgoingLimit(std::size_t limit);

// As at start: no helper attached, nothing queued, no token issued; messages handled at once.
void ResetHelperLink();

} // namespace km::helper_link
