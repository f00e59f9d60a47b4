#pragma once

// Every reply of the federation's data feed (events by day or by id, persons by id or by name)
// arrives as a file. The download runs on a thread of its own while the user-interface thread waits
// in steps of a second, showing the download's latest progress in the main window's status line and
// asking, after a while, whether to go on waiting. The callers learn the outcome only from whether
// the file exists afterwards.

#include <functional>
#include <memory>
#include <string>

#include "platform/net/download.h"
#include "platform/process/wait_length.h"
#include "platform/xml/xml_reader.h"

namespace fedlink {

// Downloads `address` into `file`. The file that an earlier download of this run left there is
// deleted first, and the file exists afterwards only when the download completed while it was
// waited for; a download given up or failed leaves no file, not even part of one. A reply over
// 20 MB, and a name taken by anything this run did not make, are refused with a message. Always 0.
int Urldownload_And_Delete_From_Cache(const std::string& address, const std::string& file);

// A reader for a reply that has come. A long reply takes a while to read on the user-interface
// thread, so the reader has the windows drawn as it goes, as the wait for the download does; the
// user's input waits until the reading is done, so that no command runs while a reply is half read.
std::unique_ptr<platform::xml::XmlReader> NewReplyReader();

// Tells the user, in the status line (`status`) and in a message, that a reply came but cannot be
// read (not XML, cut short, or refused by the reader), so that it never passes for an empty one.
void TellUnreadableReply(const std::function<void(const std::string&)>& status);

// The progress text for a step of the transfer; empty for a step that keeps the text shown before.
std::string ProgressText(platform::net::TransferStep step);

// Where the waiting shows the latest progress text: the main window's status line while that window
// is open (it sets this), nowhere otherwise.
void SetDownloadStatusDisplay(std::function<void(const std::string&)> show);

// Waits until every download thread has ended, also those that nobody waits for any more: the
// program's end, and tests that look at what such a thread left behind.
void WaitForDownloadThreads();

// The wait of one step (a second), which a test shortens (platform::process::WaitLengthForTest) so
// that its slow server brings the question after its twenty steps in a moment; the steps are
// counted all the same.
platform::process::WaitLength& DownloadWaitStep();

} // namespace fedlink
