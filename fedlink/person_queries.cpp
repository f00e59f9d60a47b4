#include "fedlink/person_queries.h"

#include <cstdio>

#include "fedlink/downloads.h"
#include "platform/net/http.h"

namespace fedlink {

bool FINDICOM(FedlinkState& state)
{
    const std::string file = PersonReplyFile(state);
    std::remove(file.c_str());
    const PersonSearch& s = state.search;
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
        return false;
    }
    return true;
}

} // namespace fedlink
