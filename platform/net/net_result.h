#pragma once

#include <string>

namespace platform::net {

// How a transfer (an upload, a mail) ended.
struct NetResult {
    bool ok = false;
    long code = 0;         // the failure's number (libcurl's), 0 on success
    std::string error;     // the failure in words (blank on success)
    bool tooLarge = false; // the answer was longer than the caller takes
};

} // namespace platform::net
