/*
 * Takes a written page to its destination: a browser, the mail client, SMTP mail, a program, a
 * blog or an FTP server. Deliver chooses the route from a key word; the routes take details such
 * as the recipient, the program or the remote file name from the open series' record SER, and the
 * FTP account comes from the program's options or from the results site. Deliver returns nothing,
 * so its caller cannot tell whether a delivery worked: the outcome is told to the user in
 * messages. The page file has to be complete before Deliver is called, since the routes only read
 * it or pass its name on.
 */
#include "keelmark/publishing/delivery.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "keelmark/publishing/product_site.h"
#include "keelmark/publishing/results_site.h"
#include "keelmark/series/options.h"
#include "keelmark/series_file/series_file_kind.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/mail.h"
#include "keelmark/services/mail_client.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/codepage.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/net/ftp.h"
#include "platform/net/http.h"
#include "platform/process/start_program.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using km::series::SER;
using sv::Translate;

// The desktop's opener could not be started (the shell's "file not found").
constexpr int kShellNotFound = 2;

std::string Event()
{
    return sv::Clip(SER.serevent.str());
}

void MailClient(const std::string& fileName)
{
    sv::MailRecipientList to{{sv::Clip(SER.seremail.str()), 1}};
    const std::string text = "Hi\r\n\r\nPlease find attached Keelmark results for " + Event() + " held at " +
                             sv::Clip(SER.servenue.str()) + ".\r\n\r\nRegards,\r\n" + sv::UserName();
    sv::SmapiLogon("", "");
    sv::SmapiSend(to, {fileName}, Event() + " data", text);
    // The error is fetched before the log-off, while the mail session it belongs to is still open.
    // An empty text counts as success, which here means only that the mail client has the message:
    // the user may still change it there.
    const std::string error = sv::SmapiLastError();
    sv::MyMessage(!error.empty()
                      ? error
                      : Translate("Message has been passed to your email client.  You can review and edit it "
                                  "before sending."));
    sv::SmapiLogoff();
}

// The program comes from the series file, which other people send: it runs only when the user
// agrees, and gets the page as its one argument.
void Application(const std::string& fileName)
{
    const std::string program = sv::Trimmed(SER.serapp.str());
    const std::string question = Translate("This series opens the page with the program:") + "\r\n\r\n" + program +
                                 "\r\n\r\n" + Translate("Do you want to run it?");
    if (sv::Confirm(question) != 1) {
        return;
    }
    if (!platform::process::StartProgram(program, {fileName})) {
        sv::MyMessage("ShellExecute() error code " + std::to_string(kShellNotFound));
    }
}

// The page's whole text as a program text. The page file is UTF-8 (written_page.h) and the
// clipboard holds characters, not bytes, so it is read back into the program's code page; it is
// read whole, as a blog post needs every line of it.
std::string PageText(const std::string& fileName)
{
    std::string bytes;
    if (const platform::files::FileError read = platform::files::ReadWholeFile(fileName, bytes); read.failed()) {
        sv::MyMessage(read.text);
        return {};
    }
    return platform::files::Utf8ToCp1252(bytes);
}

void Blog(const std::string& fileName)
{
    // The clipboard is filled before the browser opens, so that the page's text is ready to paste
    // when the blog appears.
    platform::ui::SetClipboardText(PageText(fileName));
    OpenInBrowser(sv::Trimmed(SER.serblogurl.str()));
}

void SendNow(const std::string& fileName)
{
    sv::MailRecipientList to{{sv::Clip(SER.seremail.str()), 1}};
    sv::SendSmtpMail(to, {fileName}, Event() + " data", sv::Clip(SER.sersmtptext.str()));
}

long FtpPortOption()
{
    const std::string text = sv::Trimmed(sv::Options.FtpPort);
    long port = 21;
    // from_chars leaves port untouched when the text does not start with a number or the number
    // does not fit, so a blank option gives 21, the standard FTP port. Reading stops at the first
    // character that is not a digit: "2121" gives 2121 and "990x" gives 990.
    std::from_chars(text.data(), text.data() + text.size(), port);
    return port;
}

// Uploads in two steps, a log-on that only proves the account and then the transfer, so that a
// connection that fails is told apart from a page that cannot be written. Each step that fails
// ends the upload with its own message, and no address is then announced or shared.
void FtpUpload(bool resultsSite, const std::string& fileName)
{
    platform::net::FtpAccount account;
    account.port = FtpPortOption();
    account.passive = sv::Options.FtpPassive != 0;
    account.timeoutMs = kFtpTimeoutMs;
    const std::string file = sv::Trimmed(SER.serftpfile.str());
    std::string remote;
    // Both accounts share the port, the passive mode and the timeout set above; only the server,
    // the log-in and the remote folder differ. The folder is put straight in front of the file
    // name, so it has to bring its own closing slash.
    if (resultsSite) {
        account.server = ResultsSiteServer();
        account.user = ResultsSiteUser();
        account.password = ResultsSitePass();
        remote = ResultsSiteFolder() + file;
    } else {
        account.server = sv::Trimmed(sv::Options.FtpServer);
        account.user = sv::Clip(sv::Options.FtpUser);
        account.password = sv::Clip(sv::Options.FtpPass);
        remote = file;
    }
    // This has to be said before the log-on, because the program waits there until the server
    // answers or the timeout runs out.
    sv::OnceMessage(Translate("It can take a few seconds to connect to the remote computer; long enough to start "
                              "thinking nothing has happened..."),
                    Translate("Possible delay..."), "Wininet");
    sv::SetBusyCursor();
    const auto logOn = platform::net::FtpLogOn(account);
    // The busy cursor is cleared before the result is looked at, so it is gone on the failing path
    // too and does not stay over the message.
    sv::ClearBusyCursor();
    if (!logOn.ok) {
        sv::MyMessage(Translate("Cannot connect to") + " " + account.server);
        return;
    }
    sv::MyMessage(Translate("Connection to") + " " + account.server + " " + Translate("to write") + " " + remote + " " +
                  Translate("established. Click OK to continue..."));
    sv::SetBusyCursor();
    // The upload is given the whole account again and nothing from the log-on, so the account must
    // not be changed between the two calls.
    const auto upload = platform::net::FtpUpload(account, fileName, remote);
    sv::ClearBusyCursor();
    if (!upload.ok) {
        sv::MyMessage(Translate("Failed to upload page to") + " " + account.server + " " + Translate("Error") + " " +
                      std::to_string(upload.code));
        return;
    }
    std::string address;
    if (resultsSite) {
        address = std::string(kResultsSiteAddress) + file;
        sv::MyMessage(Translate("Page uploaded to Keelmark.  You can publicise the page using this address:-") +
                      "\r\n\r\n" + address);
    } else if (const std::string base = sv::Trimmed(sv::Options.FtpBase); !base.empty()) {
        // The base address stands for the folder the page was put in, so only the name part of the
        // remote file is added to it. The two are joined as they are, so the base must end in a
        // slash.
        address = base + sv::FileNameOf("", file);
        sv::MyMessage(Translate("Page uploaded.  You can publicise the page using this address:-") + "\r\n\r\n" +
                      address);
    } else {
        sv::MyMessage(Translate("Page uploaded to") + " " + account.server + " " + Translate("as") + " " + file + " " +
                      Translate("OK."));
    }
    // The values are encoded, so that an "&" or quote in the event name stays part of the title.
    if (SER.sersocial != 0) {
        // With the event "Cup & Plate", a bare "&" would end the title after "Cup "; encoded as
        // %26 it stays inside the value.
        OpenInBrowser(std::string(kSocialSharePage) + "?url=" + platform::net::UrlEncode(address) +
                      "&tit=" + platform::net::UrlEncode(Event()));
    }
}

} // namespace

void OpenInBrowser(const std::string& target)
{
    if (!platform::shell::OpenWithDesktop(target)) {
        sv::MyMessage(Translate("No web browser could be opened to show") + " " + target + "\r\n\r\n" +
                      "ShellExecute() error code " + std::to_string(kShellNotFound));
    }
}

// True means that the file must not be written and that the user has already been told why, so a
// caller only has to stop.
bool RefusedAsSeriesFile(const std::string& fileName)
{
    if (!km::series_file::IsSeriesFile(fileName)) {
        return false;
    }
    SayIsSeriesFile(fileName);
    return true;
}

void SayIsSeriesFile(const std::string& fileName)
{
    sv::MyMessage(fileName + " " +
                  Translate("is a series file: a page is never written over a series. Choose another file name."));
}

std::string WrittenFileName(const std::string& fileName)
{
    std::error_code ec;
    // A relative name is completed from the current folder, so that the message shows where the
    // page really is: "page.htm" written from /home/sail shows as /home/sail/page.htm. The form
    // with an error code does not throw; if it fails, the name is shown as it was given.
    const std::filesystem::path full = std::filesystem::absolute(platform::files::ToNativePath(fileName), ec);
    return ec ? fileName : platform::files::FromNativePath(full);
}

void Deliver(const std::string& where, const std::string& fileName)
{
    // The key is compared in lower case, so "FTP" and "ftp" take the same route, while the message
    // for an unknown key shows it as the caller wrote it. A new destination needs its own branch
    // here, or it ends in that message.
    const std::string key = sv::Lower(where);
    if (key == "browser") {
        OpenInBrowser(fileName);
    } else if (key == "webdoc") {
        sv::MyMessage(WrittenFileName(fileName) + " " + Translate("written OK."));
    } else if (key == "mapi") {
        MailClient(fileName);
    } else if (key == "app") {
        Application(fileName);
    } else if (key == "blog") {
        Blog(fileName);
    } else if (key == "smtp") {
        SendNow(fileName);
    } else if (key == "ftp" || key == "keelmark") {
        // Both keys share one upload; the flag picks the results site's account for "keelmark" and
        // the user's own for "ftp".
        FtpUpload(key == "keelmark", fileName);
    } else {
        sv::MyMessage(Translate("Unknown destination -") + " " + where);
    }
}

} // namespace km::publishing
