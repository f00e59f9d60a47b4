// The person look-up: the feed is asked once, without a cached answer, and at most 1024 bytes of
// its answer are read.
#include "keelmark/editing/person_lookup.h"

#include "federation/data_feed.h"
#include "federation/person_reply.h"
#include "keelmark/editing/edit_competitor_window.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/net/http.h"
#include "platform/xml/xml_reader.h"

namespace km::editing {
namespace {

namespace sv = km::services;

constexpr const char* kWorldSailingFeed = federation::kDataFeedAddress;
constexpr std::size_t kMaxAnswer = 1024;
constexpr long kDefaultTimeout = 15000;

std::string gFeedAddress = kWorldSailingFeed;
long gTimeout = kDefaultTimeout;

} // namespace

std::optional<PersonDetails> ReadPersonReply(std::string_view answer, std::string_view id)
{
    answer = answer.substr(0, kMaxAnswer);
    if (answer.empty() || id.empty() || answer.find(id) == std::string_view::npos) {
        return std::nullopt;
    }
    platform::xml::XmlReader reader;
    reader.openText(answer);
    federation::ReplyPerson person;
    (void)federation::ReadNextPerson(reader, person); // what the first person gives, however the reply ends
    return PersonDetails{person.gender, person.givenName, person.familyName};
}

const std::string& PersonFeedAddress()
{
    return gFeedAddress;
}

void SetPersonFeedAddress(std::string address)
{
    gFeedAddress = address.empty() ? std::string(kWorldSailingFeed) : std::move(address);
}

void SetPersonLookupTimeout(long milliseconds)
{
    gTimeout = milliseconds > 0 ? milliseconds : kDefaultTimeout;
}

void LookUpPerson(sv::Window& w, CompetitorEdit& e)
{
    const std::string id = sv::Clip(w.text("PERID"));
    // The number is encoded, so that whatever was typed stays one value of the query.
    const std::string address = gFeedAddress + "query?type=Person&IFPersonID=" + platform::net::UrlEncode(id);
    const platform::net::HttpResult answer = platform::net::HttpGet(address, gTimeout, kMaxAnswer);
    if (!answer.ok) {
        sv::MyMessage(sv::Translate("Unable to connect to World Sailing (ISAF) website"));
    } else if (const auto details = ReadPersonReply(answer.body, id)) {
        if (details->gender) {
            w.setText("PERSEX", *details->gender);
        }
        if (details->givenName && details->familyName) {
            w.setText("PERNAME", sv::Clip(*details->givenName) + " " + *details->familyName);
            PersonNameAccepted(w, e);
        }
    }
    RefreshCompetitorWindow(w, e);
}

} // namespace km::editing
