/*
 * Searches the feed for a person by name: the last query's reply file is removed, a new one is
 * downloaded under the same name, and whether that file opens decides the result.
 */
#include "fedlink/person_queries.h"

#include "fedlink/downloads.h"
#include "platform/files/run_files.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"

namespace fedlink {

bool FINDICOM(FedlinkState& state)
{
    // Removed before the length test, so that neither a skipped search nor a download that leaves
    // no file opens the previous query's reply.
    const std::string file = PersonReplyFile(state);
    (void)platform::files::RemoveMadeFile(file);
    const PersonSearch& s = state.search;
    // "Li" is sent; "L" skips the download and fails at the open below.
    if (s.familyName.size() > 1) {
        using platform::net::UrlEncode;
        state.status("Fetching data from ISAF...");
        Urldownload_And_Delete_From_Cache(state.feedAddress + "query?type=Person&FamilyName=" +
                                              UrlEncode(s.familyName) + "&GivenName=" + UrlEncode(s.givenName) +
                                              "&NOC=" + UrlEncode(s.nationality) + "&Gender=" + UrlEncode(s.gender),
                                          file);
        state.status("Data fetched from ISAF ");
    }
    std::string error;
    if (!OpenPersonReply(state, file, error)) {
        state.status("No Data fetched from ISAF ");
        // A name too short to search finds nobody; otherwise the feed gave no reply.
        platform::ui::MessageBox(s.familyName.size() > 1 ? "No Data fetched from ISAF" : "No Persons Found",
                                 "Keelmark ISAF search");
        return false;
    }
    return true;
}

} // namespace fedlink
