#include "fedlink/results_upload.h"

#include <cstdio>

#include "fedlink/text_util.h"
#include "platform/files/whole_file.h"
#include "platform/net/http.h"

namespace fedlink {

std::string WEBREQUE(const std::string& address, const std::string& body, long timeoutMs)
{
    const auto result = platform::net::HttpPostBody(address, "application/x-www-form-urlencoded", body, {}, timeoutMs);
    if (!result.ok) {
        return "httpSendRequest failed. " + result.error;
    }
    return result.body;
}

bool UploadSucceeded(const std::string& reply)
{
    return Trimmed(reply).starts_with("Upload successful");
}

bool SubmitResults(const std::string& tempFolder, const std::string& address, const cComp& people, cBoat& boats,
                   const ResultsIdentity& identity, const UploadDisplay& display, long timeoutMs)
{
    const std::string file = tempFolder + "/ISAFout.xml";
    std::remove(file.c_str());
    std::string error;
    if (!CREATEXM(file, people, boats, identity, GETDATET(), error)) {
        display.message("Error creating XML File\n" + error, "ISAF Results");
        return false;
    }
    std::string body;
    if (platform::files::ReadWholeFile(file, body).failed()) {
        display.message("Error creating XML File\nFile = " + file, "ISAF Results");
        return false;
    }
    display.status("Uploading to ISAF .....");
    const std::string reply = WEBREQUE(address, body, timeoutMs);
    if (UploadSucceeded(reply)) {
        display.status("Upload completed successfully");
        return true;
    }
    display.status("ISAF upload failed - Please correct and retry");
    display.message(reply, "ISAF upload failed");
    return false;
}

} // namespace fedlink
