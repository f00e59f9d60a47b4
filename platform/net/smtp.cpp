#include "platform/net/smtp.h"

#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/codepage.h"
#include "platform/files/whole_file.h"
#include "platform/net/curl_session.h"
#include "platform/net/mail_headers.h"

namespace platform::net {
namespace {

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A header value on one line: a line break in a subject or name cannot start a header of its own.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

// The text as a header value: plain ASCII as it is, anything else as UTF-8 in encoded words.
std::string HeaderText(const std::string& cp1252)
{
    const std::string text = OneLine(cp1252);
    return IsPlainAscii(text) ? text : EncodedWords(files::Cp1252ToUtf8(text));
}

std::string JoinedAddresses(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const auto& text : texts) {
        for (const auto& address : MailAddresses(text)) {
            joined += (joined.empty() ? "" : ", ") + address;
        }
    }
    return joined;
}

// The date header in the form mail wants (English names, UTC), whatever the user's locale.
std::string MailDate()
{
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Whether the file holds well-formed UTF-8; a file that cannot be read does not.
bool IsUtf8File(const std::string& path)
{
    std::string bytes;
    return !files::ReadWholeFile(path, bytes).failed() && files::IsValidUtf8(bytes);
}

// The attachment's type by its extension. A text file of well-formed UTF-8 (the program writes its
// pages so) says so, so that a mail program does not take its bytes for another encoding.
std::string ContentType(const std::string& path)
{
    const auto dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (auto& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Pictures go with their own type, so that the mail program shows a photo as a photo.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> pictures = {{
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"jpe", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
    }};
    for (const auto& [known, picture] : pictures) {
        if (extension == known) {
            return std::string(picture);
        }
    }
    std::string type = "application/octet-stream";
    if (extension == "htm" || extension == "html") {
        type = "text/html";
    } else if (extension == "xml") {
        return "application/xml";
    } else if (extension == "txt" || extension == "csv") {
        type = "text/plain";
    } else {
        return type;
    }
    return IsUtf8File(path) ? type + "; charset=UTF-8" : type;
}

// The name a mail program shows for an attachment, in UTF-8: the file's own name as the system
// holds it, or, where that is no UTF-8, as the program holds it.
std::string AttachmentName(const std::string& path)
{
    const std::string system = files::NameToSystem(path);
    std::string name = system.substr(system.rfind('/') + 1);
    if (!files::IsValidUtf8(name)) {
        name = files::Cp1252ToUtf8(path.substr(path.rfind('/') + 1));
    }
    return OneLine(name);
}

// The conversation for the log: the server's answers and the program's commands, except what
// follows AUTH (the user name and password, however encoded).
int LogConversation(CURL*, curl_infotype type, char* data, size_t size, void* log)
{
    auto& to = *static_cast<std::string*>(log);
    const std::string text(data, size);
    switch (type) {
    case CURLINFO_TEXT:
        to += "* " + text;
        break;
    case CURLINFO_HEADER_IN:
        to += "< " + text;
        break;
    case CURLINFO_HEADER_OUT: {
        const std::string word = text.substr(0, text.find_first_of(" \r\n"));
        static constexpr std::array<std::string_view, 10> plain = {"EHLO", "HELO", "STARTTLS", "MAIL", "RCPT",
                                                                   "DATA", "QUIT", "RSET",     "NOOP", "VRFY"};
        bool shown = false;
        for (const auto known : plain) {
            shown = shown || word == known;
        }
        to += shown ? "> " + text : (word == "AUTH" ? "> AUTH (log-on details not shown)\r\n" : "> (not shown)\r\n");
        break;
    }
    default:
        break;
    }
    return 0;
}

struct MimeFree {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

std::vector<std::string> MailAddresses(const std::string& text)
{
    std::vector<std::string> addresses;
    std::string entry;
    for (const char c : text + ",") {
        if (c != ',' && c != ';') {
            entry += c;
            continue;
        }
        const auto open = entry.find('<');
        const auto close = entry.find('>', open == std::string::npos ? 0 : open);
        std::string address =
            open != std::string::npos && close != std::string::npos ? entry.substr(open + 1, close - open - 1) : entry;
        address = Trim(OneLine(address));
        if (!address.empty()) {
            addresses.push_back(address);
        }
        entry.clear();
    }
    return addresses;
}

NetResult SmtpSend(const SmtpAccount& account, const MailMessage& message, std::string& log)
{
    log.clear();
    detail::CurlSession session(account.timeoutMs);
    CURL* curl = session.handle();
    if (curl == nullptr) {
        return session.outcome(CURLE_FAILED_INIT);
    }
    const std::string url = "smtp://" + account.server + ":" + std::to_string(account.port);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    const std::string user = files::Cp1252ToUtf8(account.user);
    const std::string password = files::Cp1252ToUtf8(account.password);
    if (!user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }

    const auto senders = MailAddresses(message.from);
    const std::string mailFrom = "<" + (senders.empty() ? std::string() : senders.front()) + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
    std::unique_ptr<curl_slist, ListFree> recipients;
    for (const auto* list : {&message.to, &message.cc}) {
        for (const auto& text : *list) {
            for (const auto& address : MailAddresses(text)) {
                recipients.reset(curl_slist_append(recipients.release(), ("<" + address + ">").c_str()));
            }
        }
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, ListFree> headers;
    auto header = [&headers](const std::string& line) {
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    };
    header("Date: " + MailDate());
    header("From: " + HeaderText(message.from));
    header("To: " + JoinedAddresses(message.to));
    if (!message.cc.empty()) {
        header("Cc: " + JoinedAddresses(message.cc));
    }
    header("Subject: " + HeaderText(message.subject));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeFree> mime(curl_mime_init(curl));
    curl_mimepart* body = curl_mime_addpart(mime.get());
    const std::string text = files::Cp1252ToUtf8(message.text);
    curl_mime_data(body, text.c_str(), text.size());
    curl_mime_type(body, "text/plain; charset=UTF-8");
    curl_mime_encoder(body, "quoted-printable");
    for (const auto& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, files::NameToSystem(path).c_str());
        curl_mime_encoder(part, "base64");
        const std::string type = ContentType(path);
        const std::string name = AttachmentName(path);
        if (IsPlainAscii(name)) {
            curl_mime_type(part, type.c_str()); // libcurl names the file as it stands
            continue;
        }
        // libcurl would put the name's bytes in the header raw; these headers take the place of its.
        curl_slist* own =
            curl_slist_append(nullptr, ("Content-Type: " + type + ";\r\n name=\"" + EncodedWords(name) + "\"").c_str());
        own = curl_slist_append(
            own, ("Content-Disposition: attachment;\r\n " + ExtendedParameter("filename", name)).c_str());
        curl_mime_headers(part, own, 1);
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());

    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, LogConversation);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &log);

    return session.outcome(session.perform());
}

} // namespace platform::net
