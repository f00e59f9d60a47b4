/*
 * Fetches the start of a version page over HTTP, takes the version named there and compares it
 * number by number with the running one. Two routes share that extraction and comparison: one
 * shows a busy cursor and a message for each failure, the other shows nothing and hands a stop
 * flag to the request. Both give a version text only when it is newer, so a blank result covers
 * failure as well as being up to date.
 */
#include "keelmark/publishing/update_check.h"

#include <array>
#include <charconv>

#include "keelmark/series/options.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/net/http.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using sv::Translate;

// The page is read once, this far; the version line stands at its top.
constexpr std::size_t kReadLimit = 500;

// The whole number that `text` starts with (0 when it starts with none).
long LeadingNumber(std::string_view text)
{
    // from_chars leaves n untouched when there are no leading digits or the number overflows, so
    // this 0 is the result then; "12b" gives 12.
    long n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

// Major (up to the first "."), minor (up to the second) and patch (the three characters after it).
std::array<long, 3> VersionParts(std::string_view version)
{
    // A missing part becomes an empty view and counts as 0: "4.2" gives 4, 2, 0, the same as
    // "4.2.0".
    const auto first = version.find('.');
    const std::string_view rest = first == std::string_view::npos ? std::string_view() : version.substr(first + 1);
    const auto second = rest.find('.');
    const std::string_view patch = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1, 3);
    return {LeadingNumber(version), LeadingNumber(rest), LeadingNumber(patch)};
}

} // namespace

bool IsNewerVersion(std::string_view newest, std::string_view running)
{
    const auto a = VersionParts(newest);
    const auto b = VersionParts(running);
    // The first differing part decides: 7.12.3 is newer than 7.9.15 because 12 > 9, and the patch
    // numbers are not compared.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return a[i] > b[i];
        }
    }
    return false;
}

VersionCheck CheckVersionPage(std::string_view page, std::string_view running, long timeoutMs)
{
    VersionCheck check;
    sv::OnceMessage(
        Translate("It can take a few seconds to connect to the Keelmark server; long enough to start thinking "
                  "nothing has happened..."),
        Translate("Possible delay..."), "Wininet2");
    sv::SetBusyCursor();
    const auto answer = platform::net::HttpGet(std::string(page), timeoutMs, kReadLimit);
    sv::ClearBusyCursor();
    if (!answer.ok) {
        sv::MyMessage(Translate("Cannot connect to") + " " + std::string(page));
        return check;
    }
    if (answer.body.empty()) {
        sv::MyMessage(Translate("Failed to get information on latest version; please try again later."));
        return check;
    }
    const std::string newest = LatestVersionIn(answer.body);
    if (newest.empty()) {
        sv::MyMessage(Translate("Failed to retrieve latest version; please try again later."));
        return check;
    }
    // Set before the comparison, so that answered with a blank newest means no newer version, not
    // a failure.
    check.answered = true;
    if (IsNewerVersion(newest, running)) {
        check.newest = newest;
    }
    return check;
}

std::string CheckLatestVersion()
{
    return CheckVersionPage(kVersionPage, km::series::kProgramVersion, kUpdateTimeoutMs).newest;
}

std::string QuietLatestVersion(std::string_view page, std::string_view running, long timeoutMs,
                               const std::atomic<bool>& stop)
{
    const auto answer = platform::net::HttpGet(std::string(page), timeoutMs, kReadLimit, stop);
    if (!answer.ok) {
        return {};
    }
    // An empty body needs no test of its own, as it yields a blank version.
    std::string newest = LatestVersionIn(answer.body);
    return !newest.empty() && IsNewerVersion(newest, running) ? newest : std::string();
}

std::string LatestVersionIn(std::string_view answer)
{
    const auto key = answer.find("latest=");
    if (key == std::string_view::npos) {
        return {};
    }
    // 7 is the length of "latest=".
    const auto start = key + 7;
    const auto end = answer.find('\n', start);
    return sv::Clip(std::string(answer.substr(start, end == std::string_view::npos ? end : end - start)));
}

} // namespace km::publishing
