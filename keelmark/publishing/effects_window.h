#pragma once

#include <string>

namespace km::publishing {

// The window that picks the effect scripts of a page: on OK `effects` becomes the names of the
// effects to use, in order, joined by ", "; on Cancel it is left as it was. Returns the window's
// response (1 OK, 2 cancelled).
int WinSelectScripts(std::string& effects);

} // namespace km::publishing
