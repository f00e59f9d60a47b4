#pragma once

#include <cstddef>
#include <string>

namespace km::services {

// "Edit code format" (WinEditCodeFormat): edits a result code and its display format; on OK both
// buffers get the texts, cut to their lengths; Cancel leaves them as they were.
void EditCodeFormat(std::size_t codeLength, std::string& code, std::size_t formatLength, std::string& format);

} // namespace km::services
