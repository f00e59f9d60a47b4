#pragma once

// Uploading a file to an FTP server. The connection is encrypted (FTPS) when the server offers it
// and plain otherwise.

#include <string>

#include "platform/net/net_result.h"

namespace platform::net {

struct FtpAccount {
    std::string server; // host name or address
    long port = 21;
    std::string user;
    std::string password;
    bool passive = false;   // passive mode (the client opens the data connection)
    long timeoutMs = 30000; // connecting, and every stretch without data
};

// Connects and logs on, transferring nothing: a test that the account works before the upload.
NetResult FtpLogOn(const FtpAccount& account);

// Puts `localFile` on the server as `remoteName` (a path below the log-on folder) in ASCII mode:
// its lines go as CR LF, which the server turns into its own line ends.
NetResult FtpUpload(const FtpAccount& account, const std::string& localFile, const std::string& remoteName);

} // namespace platform::net
