#pragma once

// One libcurl transfer handle with the settings every transfer of the program shares: the agent
// name, time-outs, no signals, and a buffer for libcurl's own words about a failure. Private to
// platform/net: nothing outside this folder sees libcurl.

#include <curl/curl.h>

#include <string>

#include "platform/net/net_result.h"

namespace platform::net::detail {

class CurlSession {
public:
    // `timeoutMs` bounds connecting and every stretch in which no data moves.
    explicit CurlSession(long timeoutMs);
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    CURL* handle() const { return curl_; }

    // Runs the transfer; CURLE_OK or the failure code.
    CURLcode perform();

    // libcurl's description of the last failure (its error buffer, else the code's text).
    std::string errorText(CURLcode code) const;

    // The transfer's end as the program's callers see it.
    NetResult outcome(CURLcode code) const;

private:
    CURL* curl_ = nullptr;
    char error_[CURL_ERROR_SIZE] = {};
};

// A received response kept in a string; past `limit` bytes (0 = none) the rest is dropped.
struct Sink {
    std::string data;
    std::size_t limit = 0;
    bool cut = false; // the transfer was stopped at the limit on purpose
};
// A CURLOPT_WRITEFUNCTION for Sink.
size_t WriteToSink(char* data, size_t size, size_t count, void* sink);

} // namespace platform::net::detail
