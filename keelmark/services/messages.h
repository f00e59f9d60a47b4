#pragma once

#include <string>

#include "keelmark/services/slot.h"

namespace km::services {

// The program's own message windows. Where the message service (message_service.h) diverts messages
// (a catcher, or headless tools) they are not shown: a question then takes its default answer. Each logs what it shows,
// clears the busy pointer, follows the window protocol and returns when the user closes it. The text is shown as given
// (callers translate it); a longer text than the window holds is cut, save a question, which is shown whole.

// A general message ("Message...", window WinMyMessage).
void MyMessage(const std::string& text);
// A long text in the larger message window ("Messages...", WinMyMessage2).
void MessageList(const std::string& text);
// A Yes/No/Cancel question (WinConfirm): 1 Yes, -1 No, 0 Cancel or the close box. The caption is the
// open series file's full name, or "Confirm..." when none is open. Yes is the default answer (the
// button Enter presses, the answer taken where the question is not shown); a question whose Yes
// loses data for good gives kDefaultNo, so that only a deliberate Yes does it.
inline constexpr int kDefaultYes = 1;
inline constexpr int kDefaultNo = -1;
int Confirm(const std::string& text, int defaultAnswer = kDefaultYes);
// A hint the user can switch off for good (WinOnceMsg); `key` names it in the "SkipOneTime"
// settings, where "1" means it is not shown again.
void OnceMessage(const std::string& text, const std::string& caption, const std::string& key);

// The plain message box, for faults of the program and messages of the file drivers.
void PlainMessage(const std::string& text);

// Puts the message on the clipboard with the program's version, install date, today's date and
// time, and says so in a plain message box.
void CopyMessageToClipboard(const std::string& text);

// ---- Seams wired at start-up
// The program's version text (as start-up logs it) for CopyMessageToClipboard.
void SetProgramVersionText(const std::string& version);
const std::string& ProgramVersionText();
// The full name of the open series file (blank when none) for Confirm's caption; the series lies
// above this library, so the program's wiring connects it.
extern Slot<std::string()> OpenSeriesName;

} // namespace km::services
