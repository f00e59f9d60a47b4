/*
 * Logs on to an FTP account and uploads a local file, each call in a curl session of its own that
 * ends in a NetResult. Both entry points build the address, pass it to the shared account setup,
 * add the options that set them apart and then perform. When the session has no handle the options
 * are skipped, and the result still comes from what perform returns.
 */
#include "platform/net/ftp.h"

#include <cstdio>
#include <memory>

#include "platform/files/codepage.h"
#include "platform/net/curl_session.h"
#include "platform/net/http.h"

namespace platform::net {
namespace {

// "ftp://server:port/" followed by the remote path, each part percent-encoded.
std::string FtpUrl(const FtpAccount& account, const std::string& remoteName)
{
    std::string path;
    std::string part;
    // The added slash closes the last part, so that one branch encodes them all. Empty parts
    // vanish: "a//b c" becomes "a/b%20c", and an empty name gives the bare server address.
    for (const char c : remoteName + "/") {
        if (c == '/' || c == '\\') {
            if (!part.empty()) {
                path += (path.empty() ? "" : "/") + UrlEncode(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    return "ftp://" + account.server + ":" + std::to_string(account.port) + "/" + path;
}

void SetAccount(CURL* curl, const FtpAccount& account, const std::string& url)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // libcurl copies string options, so these locals, and the temporary address passed as `url`,
    // may end before the transfer runs.
    const std::string user = files::Cp1252ToUtf8(account.user);
    const std::string password = files::Cp1252ToUtf8(account.password);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // Active mode asks for the server to connect back; EPRT/PORT "-" lets libcurl pick the address.
    if (account.passive) {
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    }
}

} // namespace

NetResult FtpLogOn(const FtpAccount& account)
{
    detail::CurlSession session(account.timeoutMs);
    if (session.handle() != nullptr) {
        SetAccount(session.handle(), account, FtpUrl(account, ""));
        curl_easy_setopt(session.handle(), CURLOPT_CONNECT_ONLY, 1L);
    }
    return session.outcome(session.perform());
}

NetResult FtpUpload(const FtpAccount& account, const std::string& localFile, const std::string& remoteName)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(files::NameToSystem(localFile).c_str(), "rb"),
                                                     std::fclose);
    if (!file) {
        NetResult result;
        result.code = static_cast<long>(CURLE_READ_ERROR);
        result.error = "Cannot read " + localFile;
        return result;
    }
    detail::CurlSession session(account.timeoutMs);
    if (session.handle() != nullptr) {
        CURL* curl = session.handle();
        SetAccount(curl, account, FtpUrl(account, remoteName));
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
        // libcurl draws the data from this FILE while it performs, so `file` must stay open until
        // perform has returned.
        curl_easy_setopt(curl, CURLOPT_READDATA, file.get());
    }
    return session.outcome(session.perform());
}

} // namespace platform::net
