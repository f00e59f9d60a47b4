#pragma once

#include <string>

namespace fedlink {

// Asks a question with Yes and No; true for Yes. Closing the window answers No.
bool AskYesNo(const std::string& question, const std::string& caption);

} // namespace fedlink
