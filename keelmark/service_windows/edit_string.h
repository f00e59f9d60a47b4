#pragma once

#include <cstddef>
#include <string>

namespace km::services {

// "Edit string" (WinEditString): edits one named value. On OK `value` gets the text, cut to
// `valueLength`, and it returns 1; otherwise 2. A blank caption keeps "Edit string".
int EditString(const std::string& name, const std::string& caption, std::size_t valueLength, std::string& value);

} // namespace km::services
