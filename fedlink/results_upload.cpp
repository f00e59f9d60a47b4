#include "fedlink/results_upload.h"

#include "fedlink/text_util.h"
#include "platform/files/run_files.h"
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
    // The document is posted from memory; the file beside it is a copy of what was sent, which
    // replaces the one an earlier upload of this run left and never anything else under its name.
    const std::string body = XrrDocument(people, boats, identity, GETDATET());
    const std::string file = tempFolder + "/ISAFout.xml";
    (void)platform::files::RemoveMadeFile(file);
    if (const platform::files::FileError error = platform::files::WriteNewFile(file, body); error.failed()) {
        display.message("Error creating XML File\nCannot create the file (" + error.reason() + ")\nFile = " + file,
                        "ISAF Results");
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
