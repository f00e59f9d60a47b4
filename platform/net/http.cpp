/*
 * Sends GET and POST requests through libcurl and gathers each answer in memory. A public function
 * opens a session, sets what is particular to its request (body, headers, stop flag) and hands the
 * session to Fetch, which adds the shared options, performs and sorts the outcome into an
 * HttpResult. The order matters: Fetch runs the transfer, so an option set after it would have no
 * effect on that request.
 */
#include "platform/net/http.h"

#include "platform/files/codepage.h"
#include "platform/net/curl_session.h"

namespace platform::net {
namespace {

// libcurl calls this about once a second while nothing moves, and more often while data flow.
int OnProgress(void* wanted, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Fetch
    // reports as `stopped`.
    return (*static_cast<const StillWanted*>(wanted))() ? 0 : 1;
}

// The method is not chosen here: a session that already holds post data sends a POST, any other a
// GET. `wanted` is used by address, so it must live until the transfer ends.
HttpResult Fetch(detail::CurlSession& session, const std::string& url, long timeoutMs, std::size_t maxBytes,
                 const StillWanted& wanted = {})
{
    HttpResult result;
    detail::Sink sink;
    sink.limit = maxBytes;
    CURL* curl = session.handle();
    if (curl == nullptr) {
        result.error = "Cannot initialise an internet connection";
        return result;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, detail::WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // An empty `wanted` leaves the progress options alone, so the ones HttpGet sets for its stop
    // flag stay in force.
    if (wanted) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<StillWanted*>(&wanted));
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = session.perform();
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    result.body = std::move(sink.data);
    // Reaching `maxBytes` makes the sink refuse further data, which libcurl reports as a write
    // error; with `cut` set that is the intended end and the body so far is the answer.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.cut)) {
        result.ok = true;
        return result;
    }
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    result.stopped = code == CURLE_ABORTED_BY_CALLBACK;
    result.error = session.errorText(code);
    return result;
}

int StopWhenAsked(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

} // namespace

HttpResult HttpGet(const std::string& url, long timeoutMs, std::size_t maxBytes)
{
    detail::CurlSession session(timeoutMs);
    return Fetch(session, url, timeoutMs, maxBytes);
}

HttpResult HttpGet(const std::string& url, long timeoutMs, std::size_t maxBytes, const std::atomic<bool>& stop)
{
    detail::CurlSession session(timeoutMs);
    if (session.handle() != nullptr) {
        // libcurl asks about progress often while data moves and about once a second while it waits.
        curl_easy_setopt(session.handle(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(session.handle(), CURLOPT_XFERINFOFUNCTION, StopWhenAsked);
        curl_easy_setopt(session.handle(), CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
    }
    return Fetch(session, url, timeoutMs, maxBytes);
}

HttpResult HttpPostForm(const std::string& url, const FormFields& fields, long timeoutMs)
{
    std::string form;
    // The separators are added after encoding, so an "&" or "=" inside a name or value cannot
    // split a field: ("a", "x&y") and ("b", "1") give "a=x%26y&b=1".
    for (const auto& [name, value] : fields) {
        if (!form.empty()) {
            form += '&';
        }
        form += UrlEncode(name) + '=' + UrlEncode(value);
    }
    detail::CurlSession session(timeoutMs);
    if (session.handle() != nullptr) {
        curl_easy_setopt(session.handle(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl_easy_setopt(session.handle(), CURLOPT_COPYPOSTFIELDS, form.c_str());
    }
    return Fetch(session, url, timeoutMs, 0);
}

HttpResult HttpPostBody(const std::string& url, const std::string& contentType, const std::string& body,
                        const std::vector<std::string>& headers, long timeoutMs, const StillWanted& wanted)
{
    detail::CurlSession session(timeoutMs);
    curl_slist* lines = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    for (const std::string& header : headers) {
        lines = curl_slist_append(lines, header.c_str());
    }
    if (session.handle() != nullptr) {
        curl_easy_setopt(session.handle(), CURLOPT_HTTPHEADER, lines);
        // The size must be set before the copy: libcurl then copies exactly that many bytes, where
        // it would otherwise stop at the first zero byte of `body`.
        curl_easy_setopt(session.handle(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(session.handle(), CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    HttpResult result = Fetch(session, url, timeoutMs, 0, wanted);
    // libcurl does not copy a header list, so this one may be freed only after Fetch has performed
    // the request.
    curl_slist_free_all(lines);
    return result;
}

std::string UrlEncode(const std::string& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Conversion comes first, so one character may give several triples: the Windows-1252 byte E9
    // becomes the UTF-8 bytes C3 A9 and is written "%C3%A9".
    for (const unsigned char c : files::Cp1252ToUtf8(text)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

} // namespace platform::net
