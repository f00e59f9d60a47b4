/*
 * Fetches an address over HTTP into an output file while telling the caller's watch how far it has
 * come and asking whether to go on. HttpGetInto hands libcurl a set of callbacks that share one
 * Transfer; each can stop the transfer through its return value and leaves the reason in a flag
 * there. Afterwards those flags, the libcurl code and the HTTP status together decide the result.
 */
#include "platform/net/download.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/curl_session.h"

namespace platform::net {
namespace {

// What the callbacks share with the transfer: the caller's watch and file, and why the transfer
// was stopped from inside.
struct Transfer {
    const TransferWatch& watch;
    files::OutputFile& out;
    std::uint64_t maxBytes = 0;
    std::uint64_t received = 0;
    bool unwanted = false;
    bool writeFailed = false;
    bool tooLarge = false;
    // The status of the latest final answer, 0 before the first; OnHeader uses it to see that a
    // new answer follows a redirection.
    long lastStatus = 0;

    // Tells the step and says whether the transfer goes on.
    bool reach(TransferStep step)
    {
        watch.step(step);
        return stillWanted();
    }
    bool stillWanted()
    {
        // Once the watch has said no it is not asked again, so a later yes cannot revive a
        // transfer that is ending.
        if (!unwanted && !watch.wanted()) {
            unwanted = true;
        }
        return !unwanted;
    }
};

int OnSocket(void* transfer, curl_socket_t, curlsocktype)
{
    // libcurl calls this for each socket it makes, so Connecting can be told more than once, for
    // instance after a redirection to another host.
    return static_cast<Transfer*>(transfer)->reach(TransferStep::Connecting) ? CURL_SOCKOPT_OK : CURL_SOCKOPT_ERROR;
}

int OnRequest(void* transfer, char*, char*, int, int)
{
    return static_cast<Transfer*>(transfer)->reach(TransferStep::RequestSent) ? CURL_PREREQFUNC_OK
                                                                              : CURL_PREREQFUNC_ABORT;
}

// Only `text` is folded to lower case, so `start` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != start[i]) {
            return false;
        }
    }
    return true;
}

// The status of a status line ("HTTP/1.1 302 Found"), 0 for any other header line.
long StatusOf(std::string_view line)
{
    if (!line.starts_with("HTTP/")) {
        return 0;
    }
    const std::size_t blank = line.find(' ');
    // In "HTTP/1.1 302 Found" the blank is at 8 and the digits at 9 to 11; a line that ends before
    // a third digit gives 0.
    if (blank == std::string_view::npos || blank + 4 > line.size()) {
        return 0;
    }
    long status = 0;
    for (std::size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') {
            return 0;
        }
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

size_t OnHeader(char* data, size_t size, size_t count, void* transfer)
{
    auto& t = *static_cast<Transfer*>(transfer);
    const std::string_view line(data, size * count);
    bool goOn = true;
    // Interim answers such as 100 are passed over. For a 302 followed by a 200, the first tells
    // ReplyStarted, the second Redirected and then ReplyStarted.
    if (const long status = StatusOf(line); status >= 200) {
        // Each answer after a redirection starts with a status line of its own.
        const bool redirected = t.lastStatus >= 300 && t.lastStatus < 400;
        t.lastStatus = status;
        goOn = (!redirected || t.reach(TransferStep::Redirected)) && t.reach(TransferStep::ReplyStarted);
    } else if (StartsWithNoCase(line, "content-type:")) {
        goOn = t.reach(TransferStep::TypeKnown);
    }
    return goOn ? size * count : 0;
}

size_t OnData(char* data, size_t size, size_t count, void* transfer)
{
    auto& t = *static_cast<Transfer*>(transfer);
    if (!t.reach(TransferStep::Receiving)) {
        return 0;
    }
    // With maxBytes at 100 and 90 bytes written, a chunk of 20 makes 110: none of it is written
    // and the file keeps the 90. This also catches an answer that announced no length.
    t.received += size * count;
    if (t.maxBytes != 0 && t.received > t.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    if (t.out.write(std::string_view(data, size * count)).failed()) {
        t.writeFailed = true;
        return 0;
    }
    return size * count;
}

// libcurl calls this about once a second while nothing moves, and more often while data flow.
int OnProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(transfer)->stillWanted() ? 0 : 1;
}

} // namespace

NetResult HttpGetInto(const std::string& url, files::OutputFile& out, long timeoutMs, const TransferWatch& watch,
                      std::uint64_t maxBytes)
{
    NetResult result;
    detail::CurlSession session(timeoutMs);
    CURL* curl = session.handle();
    if (curl == nullptr) {
        result.code = CURLE_FAILED_INIT;
        result.error = "Cannot initialise an internet connection";
        return result;
    }
    Transfer transfer{watch, out, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Redirections are held to the same two protocols, so an answer cannot lead on to a file
    // address, for example.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, OnSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, OnRequest);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // libcurl calls OnProgress only when this is 0; without it a silent connection could not be
    // stopped by the watch.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (maxBytes != 0) {
        // An answer that announces a greater length is refused before any of its data come.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    }

    // Stands as the outcome when the watch declines at Resolving and perform is not run.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    if (transfer.reach(TransferStep::Resolving)) {
        code = session.perform();
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A 404 also ends with CURLE_OK, so the status is checked as well. Its body may already be in
    // `out`, whose contents count only when ok is true.
    if (code == CURLE_OK && status < 400 && transfer.reach(TransferStep::Received)) {
        result.ok = true;
        return result;
    }
    result.code = code == CURLE_OK ? status : static_cast<long>(code);
    result.tooLarge = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
    // The flags are tested before the code because a callback's refusal comes back as a general
    // libcurl error, and a no at Received comes with CURLE_OK.
    if (result.tooLarge) {
        result.error = "The answer is longer than " + std::to_string(maxBytes) + " bytes";
    } else if (transfer.unwanted) {
        result.error = "The transfer was stopped";
    } else if (transfer.writeFailed) {
        result.error = "The answer could not be written to the file";
    } else if (code == CURLE_OK) {
        result.error = "The server answered with the status " + std::to_string(status);
    } else {
        result.error = session.errorText(code);
    }
    return result;
}

} // namespace platform::net
