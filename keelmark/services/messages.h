#pragma once

#include <string>

namespace km::services {

// The program's own message windows. Each returns when the user closes the window.

// A general message.
void MyMessage(const std::string& text);
// A long text in the larger message window.
void MessageList(const std::string& text);
// A Yes/No/Cancel question: 1 Yes, -1 No, 0 Cancel.
int Confirm(const std::string& text);
// A hint the user can switch off for good; `key` names it in the "SkipOneTime" settings.
void OnceMessage(const std::string& text, const std::string& caption, const std::string& key);

}  // namespace km::services
