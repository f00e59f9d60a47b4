/*
 * Sends each developer line to one place: the sink held by Sink() if one is set, otherwise
 * standard error, after conversion for the terminal.
 */
#include "keelmark/services/trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/files/codepage.h"

namespace km::services {

namespace {

// The local static is constructed on first use, so it is ready even during static initialization.
std::function<void(std::string_view)>& Sink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

} // namespace

void DebugLine(std::string_view text)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    if (std::getenv("KEELMARK_TRACE") == nullptr) {
        return;
    }
    const std::string line = platform::files::TerminalText(text);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SetDebugSink(std::function<void(std::string_view)> sink)
{
    Sink() = std::move(sink);
}

void Trace(std::string_view /*text*/) {}

} // namespace km::services
