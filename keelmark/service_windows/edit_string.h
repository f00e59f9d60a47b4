#pragma once

#include <cstddef>
#include <string>

namespace km::services {

// "Edit string" (WinEditString): edits one named value. On OK `value` gets the text, cut to
// `valueLength`, and WindowResponse is 1; otherwise 2. A blank caption keeps "Edit string".
void EditString(const std::string& name, const std::string& caption, std::size_t valueLength, std::string& value);

} // namespace km::services
