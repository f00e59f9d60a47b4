#pragma once

// Handing a written page to its destination: the browser, a message for a file, the user's mail
// program, another program (after the user agrees), a blog, an e-mail sent at once, or an FTP site;
// and the check that keeps a page off a series file.

#include <string>

namespace km::publishing {

// Delivers `fileName` to the destination `where` (a destination key); failures are shown.
void Deliver(const std::string& where, const std::string& fileName);

// The name of the file a page was written to as the system writes it: a full path (a relative name
// is taken from the current folder), yet as given, with a blank at either end and any ".." kept, so
// that it names the file written and no other.
std::string WrittenFileName(const std::string& fileName);

// A page never takes a series file's place (series_file_kind.h's IsSeriesFile): when `fileName` is
// one, the user is told so and asked for another name, and true is returned; nothing is written.
bool RefusedAsSeriesFile(const std::string& fileName);
// Tells the user that `fileName` is a series file, which a page never takes the place of.
void SayIsSeriesFile(const std::string& fileName);

// Opens a page or web address in the user's browser; when no browser could be opened the user is
// told so, with what was to be shown.
void OpenInBrowser(const std::string& target);

// The FTP time-out of uploads (connecting, and every stretch without an answer).
inline constexpr long kFtpTimeoutMs = 30000;

} // namespace km::publishing
