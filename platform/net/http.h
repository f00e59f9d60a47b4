#pragma once

// HTTP(S) requests: a GET of a page and a form post, each bounded by a time-out so that a server
// that never answers cannot hold the program.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

struct HttpResult {
    bool ok = false;       // the server answered (whatever its status)
    long status = 0;       // the HTTP status; 0 when there was no answer
    std::string body;      // the answer's bytes as they came
    std::string error;     // why there was no answer (blank when ok)
    bool timedOut = false; // the time-out ended the wait
    bool stopped = false;  // the caller no longer wanted the answer and stopped the wait
};

// Asked about once a second while a request waits, and whenever data move (on the thread that
// sends the request); false stops the request at once.
using StillWanted = std::function<bool()>;

// GETs `url`, giving up after `timeoutMs` without a connection or without data. `maxBytes` (0 =
// no limit) stops reading once that much has arrived; that is still a success.
HttpResult HttpGet(const std::string& url, long timeoutMs, std::size_t maxBytes = 0);
// The same GET on a thread of its own that may be called off: once `stop` is set the transfer ends
// within about a second, as a failure.
HttpResult HttpGet(const std::string& url, long timeoutMs, std::size_t maxBytes, const std::atomic<bool>& stop);

// Posts `fields` as an HTML form (application/x-www-form-urlencoded; names and values are
// Windows-1252 text, sent as UTF-8) and returns the answer.
using FormFields = std::vector<std::pair<std::string, std::string>>;
HttpResult HttpPostForm(const std::string& url, const FormFields& fields, long timeoutMs);

// Posts `body` as it stands (bytes already encoded by the caller) under `contentType`, with the
// further header lines of `headers` ("Name: value"), and returns the answer. libcurl gives the
// length. A `wanted` that turns false ends the wait without an answer (`stopped`).
HttpResult HttpPostBody(const std::string& url, const std::string& contentType, const std::string& body,
                        const std::vector<std::string>& headers, long timeoutMs, const StillWanted& wanted = {});

// `text` (Windows-1252) percent-encoded as UTF-8 for a query string or form value.
std::string UrlEncode(const std::string& text);

} // namespace platform::net
