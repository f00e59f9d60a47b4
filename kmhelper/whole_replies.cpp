/*
 * Checks the main program's replies for records lost at the end. Each check walks its reply once
 * through EachRecord, collects the competitors or races whose closing records it meets, and
 * compares them with what the tables or the reply itself lead it to expect. CompetitorsWhole
 * therefore needs the handle list read beforehand, and ResultsWhole needs the race ranks and the
 * rows of the fleet.
 */
#include "kmhelper/whole_replies.h"

#include <cstdint>
#include <map>
#include <set>

#include "helperlink/series_lines.h"

namespace kmhelper {
namespace {

using helperlink::LineReader;
using helperlink::ParseRecordLine;
using helperlink::SeriesRecordLine;

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Every record of a reply and the key of its last one.
template <typename Each> std::string EachRecord(const std::string& reply, Each each)
{
    std::string lastKey;
    LineReader reader(reply);
    while (!reader.atEnd()) {
        const std::string line = reader.next();
        if (!line.empty()) {
            const SeriesRecordLine record = ParseRecordLine(line);
            lastKey = record.key;
            each(record);
        }
    }
    return lastKey;
}

} // namespace

bool CompetitorsWhole(const HelperTables& t, const std::string& reply)
{
    std::set<std::int32_t> closed;
    const std::string lastKey = EachRecord(reply, [&](const SeriesRecordLine& record) {
        if (record.key == "comphigh") {
            closed.insert(helperlink::WholeNumber(record.first));
        }
    });
    // An empty reply has no last key and passes here; the loop below then fails it unless the
    // handle list is empty too.
    if (!lastKey.empty() && lastKey != "comphigh") {
        return false;
    }
    for (const std::int32_t handle : t.handles) {
        if (closed.count(handle) == 0) {
            return false;
        }
    }
    return true;
}

bool RacesWhole(const std::string& reply)
{
    std::map<std::string, int> parts; // per race handle: 1 rank, 2 sailed flag
    EachRecord(reply, [&](const SeriesRecordLine& record) {
        if (record.key == "racerank") {
            parts[Trimmed(record.second)] |= 1;
        } else if (record.key == "racesailed") {
            parts[Trimmed(record.second)] |= 2;
        }
    });
    // A rank alone gives 1, a sailed flag alone 2 and both 3, so a race cut between its two
    // records is found whichever came first. A reply without races counts as whole.
    for (const auto& [race, has] : parts) {
        if (has != 3) {
            return false;
        }
    }
    return true;
}

bool ResultsWhole(const HelperTables& t, const std::string& reply, int raceIndex)
{
    const std::string race = t.raceAt(raceIndex);
    std::set<std::int32_t> closed;
    const std::string lastKey = EachRecord(reply, [&](const SeriesRecordLine& record) {
        // A competitor closed only in another race is still missing from this one.
        if (record.key == "rrset" && Trimmed(record.second) == race) {
            closed.insert(helperlink::WholeNumber(record.first));
        }
    });
    if (!lastKey.empty() && lastKey != "rrset") {
        return false;
    }
    for (const CompetitorRow& row : t.rows) {
        if (closed.count(row.handle) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace kmhelper
