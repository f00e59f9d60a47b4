#pragma once

#include <functional>
#include <string_view>

namespace km::services {

// The developer channel: lines that help a developer follow the program (a message without a
// translation, and the like). They go to standard error, only when the environment variable
// KEELMARK_TRACE is set, and never to the log book.
void DebugLine(std::string_view text);

// Lets a test read the developer channel: while a sink is set, every line goes to it (whether or not
// KEELMARK_TRACE is set). An empty function restores the normal channel.
void SetDebugSink(std::function<void(std::string_view)> sink);

// The window protocol hands the window's key here when the user presses F2; it is discarded.
void Trace(std::string_view text);

} // namespace km::services
