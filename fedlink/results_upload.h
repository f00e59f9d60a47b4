#pragma once

// Sending the series' results to the federation: the XRR document is made in memory, kept as a
// temporary file and posted, as it was made, to the root of the federation's data feed, whose
// upload service answers with a text. A reply that begins with "Upload successful" means the
// results were accepted.

#include <functional>
#include <string>

#include "fedlink/xrr_writer.h"

namespace fedlink {

// How long an upload may wait for a connection or for data before it is given up.
inline constexpr long kUploadTimeoutMs = 60000;

// The service's reply, or the reason in words why there was none.
std::string WEBREQUE(const std::string& address, const std::string& body, long timeoutMs = kUploadTimeoutMs);

// Whether the reply, blanks at either end removed, begins with "Upload successful".
bool UploadSucceeded(const std::string& reply);

struct UploadDisplay {
    std::function<void(const std::string& text, const std::string& caption)> message;
    std::function<void(const std::string& text)> status;
};

// Writes the document into `tempFolder` + "/ISAFout.xml" (replacing the one this run wrote) and
// posts it to `address`; true when the service accepted it. A document that could not be written
// (its name taken by anything else) is never posted.
bool SubmitResults(const std::string& tempFolder, const std::string& address, const cComp& people, cBoat& boats,
                   const ResultsIdentity& identity, const UploadDisplay& display, long timeoutMs = kUploadTimeoutMs);

} // namespace fedlink
