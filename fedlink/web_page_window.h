#pragma once

// Fedlink shows the federation's web pages (an event's page, a division's results, a sailor's
// biography) in a window of its own.

#include <string>

namespace fedlink {

// Shows `address` in the web window, opening it when it is not open.
void DISPLAYW(const std::string& address);

} // namespace fedlink
