#include "keelmark/exchange/handicap_submission.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "keelmark/exchange/export_files.h"
#include "keelmark/exchange/web_addresses.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/util.h"
#include "platform/files/file_system.h"
#include "platform/net/http.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;

constexpr long kDefaultTimeoutMs = 30000;
constexpr std::size_t kShownReplyBytes = 1024;

struct RaceDocument {
    std::int32_t rank = 0;
    std::int32_t handle = 0;
    std::string file;
    std::string document; // the bytes posted: those built, not what the file holds by then
};

// The documents are the submission's own: whatever happened, none stays in the temporary folder.
class DocumentFiles {
public:
    ~DocumentFiles()
    {
        for (const RaceDocument& d : list) {
            if (!d.file.empty()) {
                (void)platform::files::RemoveFile(d.file);
            }
        }
    }
    std::vector<RaceDocument> list;
};

// The races the race list names, in its order; false when it names none or cannot be read.
bool NamedRaces(const std::string& races, std::vector<RaceDocument>& named)
{
    sv::UQ picked;
    if (sv::ParseRaceList(races, picked) == 0) {
        return false;
    }
    for (const sv::UQRecord& row : picked.rows) {
        if (row.INT != 0 && se::GetRace(row.INT)) {
            named.push_back({se::RACQ.rec.RANK, row.INT, {}, {}});
        }
    }
    if (named.empty()) {
        sv::MyMessage("The races specification field seems to have a syntax error in it - please review and try again");
        return false;
    }
    return true;
}

// The first sailed race whose date the service would refuse is told; false then.
bool DatesReadable(const std::vector<RaceDocument>& races)
{
    for (const RaceDocument& race : races) {
        se::GetRace(race.handle);
        if (se::RACQ.rec.SAILED == 0) {
            continue;
        }
        const std::string problem = RaceDateProblem(race.rank, se::RACQ.rec.DATE.str());
        if (!problem.empty()) {
            sv::MyMessage(problem);
            return false;
        }
    }
    return true;
}

std::string ServiceSetting(const char* key, const char* fallback)
{
    return sv::GetSetting("Options", key, fallback);
}

platform::process::WaitLength questionAfter{std::chrono::milliseconds(5000)};

// Posts on a thread of its own while this thread waits, so that a service that keeps the user
// waiting can be given up: after a while the user is asked whether to go on waiting (and again
// after as long each time Yes is answered), and No stops the post. A stopped post ends within about
// a second, and the thread with it.
platform::net::HttpResult PostWhileTheUserWaits(const std::string& url, const std::string& body)
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable ended;
        bool finished = false;
        bool wanted = true;
        platform::net::HttpResult result;
    };
    const auto shared = std::make_shared<Shared>();
    const long timeoutMs = SubmissionTimeoutMs();
    std::thread poster([shared, url, body, timeoutMs] {
        platform::net::HttpResult result = platform::net::HttpPostBody(
            url, "application/x-www-form-urlencoded", body, {"Connection: Keep-Alive"}, timeoutMs, [&shared] {
                const std::lock_guard lock(shared->mutex);
                return shared->wanted;
            });
        const std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->finished = true;
        shared->ended.notify_all();
    });
    {
        std::unique_lock lock(shared->mutex);
        while (!shared->ended.wait_for(lock, questionAfter.get(), [&shared] { return shared->finished; })) {
            lock.unlock();
            const bool keepWaiting =
                sv::Confirm(sv::Translate("The results service has not answered yet.  Do you want to keep waiting "
                                          "for it?  (No stops sending.)")) == 1;
            lock.lock();
            if (!keepWaiting) {
                shared->wanted = false;
                break;
            }
        }
    }
    poster.join();
    return shared->result;
}

// Posts one document; false after telling why the service did not accept it (or when the user
// stopped waiting for the answer).
bool PostDocument(const RaceDocument& race, const HandicapService& service)
{
    std::string url = AddressWithScheme(service.address);
    if (url.back() != '/') {
        url += '/';
    }
    url += service.page;
    const platform::net::HttpResult answer = PostWhileTheUserWaits(url, HandicapFormBody(race.document, race.rank));
    if (answer.stopped) {
        return false;
    }
    if (!answer.ok) {
        sv::MyMessage("httpSendRequest failed\r\nError = " + answer.error + "\r\n");
        return false;
    }
    // An answer whose status cannot be read is no acceptance.
    if (answer.status != 200) {
        sv::MyMessage("Server returned Error " + std::to_string(answer.status) + " during upload");
        return false;
    }
    if (!answer.body.empty()) {
        sv::MyMessage(answer.body.substr(0, kShownReplyBytes));
        return false;
    }
    return true;
}

// Letters and digits kept, a blank as "+", every other byte as "%" and two lower-case hexadecimal
// digits (the CR LF line ends too).
std::string FormEncoded(std::string_view bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            encoded += c;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace

HandicapService RyaPysService()
{
    return {ServiceSetting("RyaPysAddress", "https://www.rya.org.uk/pys"), "pys_xml_interface.php"};
}

HandicapService VedoVivarPysService()
{
    return {ServiceSetting("VedoVivarPysAddress", "https://www.vedovivar.com"), "keelmark/default.asp"};
}

long SubmissionTimeoutMs()
{
    const double ms = sv::TextToReal(sv::GetSetting("Options", "SubmissionTimeoutMs", ""));
    return ms > 0 ? static_cast<long>(ms) : kDefaultTimeoutMs;
}

std::string HandicapFormBody(std::string_view documentBytes, std::int32_t rank)
{
    return "xmlString=" + FormEncoded(documentBytes) +
           "&fileName=" + FormEncoded("Keelmark Race " + std::to_string(rank));
}

platform::process::WaitLength& SubmissionQuestionWait()
{
    return questionAfter;
}

int SendRyaPysXml(const ClassConfigList& configs, std::string_view clubId, std::string_view seriesId,
                  const std::string& races, const HandicapService& service)
{
    const std::string club = IdentifierText(clubId);
    const std::string series = IdentifierText(seriesId);
    DocumentFiles documents;
    if (!NamedRaces(races, documents.list)) {
        return 1;
    }
    se::SortCompetitors();
    if (!DatesReadable(documents.list)) {
        return 1;
    }
    {
        const sv::MessageOperation once; // a class without configuration is told once
        for (RaceDocument& race : documents.list) {
            se::GetRace(race.handle);
            if (se::RACQ.rec.SAILED == 0) {
                continue;
            }
            race.file = sv::PreviewFileName(true);
            race.document = LineFileBytes(HandicapRaceLines(race.handle, configs, club, series));
            if (!WriteExportFile(race.file, race.document, platform::files::NamedBy::Program)) {
                return 1;
            }
        }
    }
    if (std::none_of(documents.list.begin(), documents.list.end(),
                     [](const RaceDocument& r) { return !r.file.empty(); })) {
        sv::MyMessage(sv::Translate("None of these races has been sailed, so there is nothing to send."));
        return 1;
    }
    for (const RaceDocument& race : documents.list) {
        if (!race.file.empty() && !PostDocument(race, service)) {
            return 1;
        }
    }
    return 0;
}

} // namespace km::exchange
