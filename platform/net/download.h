#pragma once

// Downloading one address into one file while the caller watches the transfer: it is told each
// step as the transfer reaches it and asked, all the while, whether it still wants the transfer.
// Runs on the caller's thread; a caller that must not block runs it on a thread of its own.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/file_io.h"
#include "platform/net/net_result.h"

namespace platform::net {

enum class TransferStep {
    Resolving,    // finding the server
    Connecting,   // opening the connection to it
    RequestSent,  // the request goes out
    Redirected,   // the server sent the request on to another address
    ReplyStarted, // the answer's status line arrived
    TypeKnown,    // the answer named the type of its data
    Receiving,    // a piece of the answer's data arrived (told for every piece)
    Received,     // the whole answer arrived
};

struct TransferWatch {
    // Told each step, on the transfer's thread.
    std::function<void(TransferStep)> step = [](TransferStep) {};
    // Asked at every step and at least once a second while nothing moves; false stops the transfer.
    std::function<bool()> wanted = [] { return true; };
};

// GETs `url` (http or https), writing the answer's data into `out`, which the caller created and
// commits or abandons: the result is ok only for a complete answer with a status below 400, so that
// an error page, a failure, the time-out (`timeoutMs` without a connection or without data) and a
// transfer that was no longer wanted all leave the caller nothing to commit. A failure's code is
// libcurl's, or the HTTP status of an error answer. An answer longer than `maxBytes` (0: no limit)
// is refused as soon as that shows (its announced length, or its data as they come), with
// `tooLarge` set.
NetResult HttpGetInto(const std::string& url, files::OutputFile& out, long timeoutMs, const TransferWatch& watch,
                      std::uint64_t maxBytes = 0);

} // namespace platform::net
