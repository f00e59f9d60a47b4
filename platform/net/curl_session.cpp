/*
 * Wraps one libcurl easy handle with shared settings and gathers a response in a string of limited
 * length. A caller adds its own options through handle(), runs perform, and turns the code into a
 * result with outcome, which takes its words from the error buffer when libcurl has filled it.
 */
#include "platform/net/curl_session.h"

#include <algorithm>
#include <mutex>

namespace platform::net::detail {
namespace {

void InitialiseOnce()
{
    static std::once_flag once;
    // The global set-up must be finished before a handle is made; call_once makes other threads
    // wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlSession::CurlSession(long timeoutMs)
{
    InitialiseOnce();
    curl_ = curl_easy_init();
    if (curl_ == nullptr) {
        return;
    }
    const long ms = std::max(timeoutMs, 1L);
    // A server that accepts the connection and then says nothing is given up after the same time
    // as one that never answers (libcurl counts the quiet time in whole seconds).
    const long seconds = std::max((ms + 999) / 1000, 1L);
    // libcurl keeps this pointer into the object, which therefore must not be copied or moved.
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, "Keelmark");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
}

CurlSession::~CurlSession()
{
    if (curl_ != nullptr) {
        curl_easy_cleanup(curl_);
    }
}

CURLcode CurlSession::perform()
{
    if (curl_ == nullptr) {
        return CURLE_FAILED_INIT;
    }
    // Some failures leave the buffer untouched; errorText would then repeat the words of an
    // earlier transfer.
    error_[0] = '\0';
    return curl_easy_perform(curl_);
}

std::string CurlSession::errorText(CURLcode code) const
{
    if (error_[0] != '\0') {
        return error_;
    }
    return curl_easy_strerror(code);
}

NetResult CurlSession::outcome(CURLcode code) const
{
    NetResult result;
    result.ok = code == CURLE_OK;
    if (!result.ok) {
        result.code = static_cast<long>(code);
        result.error = errorText(code);
    }
    return result;
}

size_t WriteToSink(char* data, size_t size, size_t count, void* sink)
{
    auto& to = *static_cast<Sink*>(sink);
    const size_t bytes = size * count;
    // With a limit of 10, 8 bytes held and 5 arriving, 2 are kept and cut is set, which tells this
    // stop from a real write error.
    if (to.limit == 0 || to.data.size() + bytes <= to.limit) {
        to.data.append(data, bytes);
        return bytes;
    }
    to.data.append(data, to.limit - to.data.size());
    to.cut = true;
    return 0; // stops the transfer: enough has been read
}

} // namespace platform::net::detail
