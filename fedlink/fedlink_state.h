#pragma once

// What Fedlink holds for its whole run: the link to the main program (when it was reached), the
// series' persons, boats and extra values as the main program sent them, the addresses it uses
// and whether the persons hold changes that the main program has not had yet.

#include <functional>
#include <memory>
#include <string>

#include "federation/data_feed.h"
#include "fedlink/boats.h"
#include "fedlink/people.h"
#include "fedlink/series_exchange.h"
#include "helperlink/helper_link.h"
#include "platform/xml/xml_reader.h"

namespace fedlink {

// The federation's data feed, whose root takes the results upload; fedlink.ini beside the program
// may name another ([Fedlink] FeedAddress=...).
inline constexpr const char* kDefaultFeedAddress = federation::kDataFeedAddress;
inline constexpr const char* kDefaultHelpAddress = "https://www.keelmark.org/how-do-i-send-results-to-isaf";
// The federation's web site, whose pages (a sailor's biography) the web window shows; fedlink.ini
// may name another ([Fedlink] WebSiteAddress=...).
inline constexpr const char* kDefaultWebSiteAddress = "https://www.sailing.org/";
// The federation's contact page for events and rankings, which the event finder's contact button
// shows: this page of the web site, unless fedlink.ini names another ([Fedlink] ContactAddress=...).
inline constexpr const char* kContactPage = "about/isaf/contact/events_ranking.php";

// The texts a person search starts from, and the person it read last or the user picked; they
// outlive the "Find Competitor" window and prefill it the next time.
struct PersonSearch {
    std::string nationality;
    std::string givenName;
    std::string familyName;
    std::string gender;
    std::string FIRSTNAM;
    std::string LASTNAME;
    std::string GENDER;
    std::string DOB;
    std::string ISAFID;
    std::string NOC;
    std::string chosenId;
    bool replyEnded = true; // the reply of the last query has been read to its end (or there is none)
    // The reply of the last query ended where it could not be read (the user was told): nothing
    // read from it counts.
    bool replyUnreadable = false;
};

struct FedlinkState {
    helperlink::HelperLink link;
    cComp people;
    cBoat boats;
    ExtraValues extras;
    bool fetched = false;
    bool changed = false; // persons changed since they were last sent
    std::string feedAddress = kDefaultFeedAddress;
    std::string helpAddress = kDefaultHelpAddress;
    std::string webSiteAddress = kDefaultWebSiteAddress;
    std::string contactAddress = std::string(kDefaultWebSiteAddress) + kContactPage;
    std::string tempFolder;
    std::string documentsFolder;
    PersonSearch search;
    // The reply of the last person query while it is being read; dropped once read to its end.
    std::unique_ptr<platform::xml::XmlReader> personReply;
    // Shows a text in the main window's status line while that window is open.
    std::function<void(const std::string&)> status = [](const std::string&) {};
};

// The addresses from fedlink.ini in `programFolder`, else the defaults.
void LoadFedlinkSettings(FedlinkState& state, const std::string& programFolder);

} // namespace fedlink
