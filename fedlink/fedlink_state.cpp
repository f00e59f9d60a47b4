/*
 * Fills the state's addresses from fedlink.ini, passing the built-in default along with each key;
 * the contact page's default depends on the web site read before it.
 */
#include "fedlink/fedlink_state.h"

#include "helperlink/ini_values.h"

namespace fedlink {

void LoadFedlinkSettings(FedlinkState& state, const std::string& programFolder)
{
    state.feedAddress =
        helperlink::IniValue(programFolder, "fedlink.ini", "Fedlink", "FeedAddress", kDefaultFeedAddress);
    state.helpAddress =
        helperlink::IniValue(programFolder, "fedlink.ini", "Fedlink", "HelpAddress", kDefaultHelpAddress);
    state.webSiteAddress =
        helperlink::IniValue(programFolder, "fedlink.ini", "Fedlink", "WebSiteAddress", kDefaultWebSiteAddress);
    std::string site = state.webSiteAddress;
    // Only this copy gets the slash that keeps host and page apart; webSiteAddress stays as
    // configured.
    if (!site.empty() && site.back() != '/') {
        site += '/';
    }
    state.contactAddress =
        helperlink::IniValue(programFolder, "fedlink.ini", "Fedlink", "ContactAddress", site + kContactPage);
}

} // namespace fedlink
