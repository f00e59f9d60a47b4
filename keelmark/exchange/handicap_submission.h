#pragma once

// Submitting handicap results to a national handicap results service: one document per sailed race
// of the races named, each posted as a form to the service's page and accepted only when the
// service answers 200 with an empty body. Each document is built in memory and posted from there;
// its copy in the temporary folder is removed once the submission is over.

#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/exchange/handicap_document.h"
#include "platform/process/wait_length.h"

namespace km::exchange {

// A results service: its address (a scheme in front, as "https://", is kept; one without is taken
// as "http://") and the page that takes the documents.
struct HandicapService {
    std::string address;
    std::string page;
};

// The two services the submission wizards reach. Their addresses are settings ("Options",
// "RyaPysAddress" and "VedoVivarPysAddress"), so that a moved service needs no new program.
HandicapService RyaPysService();
HandicapService VedoVivarPysService();

// How long a service may keep the program waiting, at connecting and between answers: the setting
// "Options"/"SubmissionTimeoutMs" (default 30 seconds).
long SubmissionTimeoutMs();

// The form body of one race's document: "xmlString=" and the bytes with letters and digits kept, a
// blank as "+" and every other byte as "%" and two lower-case hexadecimal digits, then "&fileName="
// and "Keelmark Race " with the race's rank, encoded the same way ("Keelmark+Race+3").
std::string HandicapFormBody(std::string_view documentBytes, std::int32_t rank);

// A service that has not answered for 5 seconds makes the submission ask whether to go on waiting;
// a test shortens that wait (platform::process::WaitLengthForTest).
platform::process::WaitLength& SubmissionQuestionWait();

// Writes and posts the documents of the races that `races` names. 0 when every document was
// written and accepted; 1 after a failure was told, or when the user stopped waiting for a service;
// a file error's code after it was shown.
int SendRyaPysXml(const ClassConfigList& configs, std::string_view clubId, std::string_view seriesId,
                  const std::string& races, const HandicapService& service);

} // namespace km::exchange
