/*
 * Builds the XML lines of one race's handicap results and checks whether a race date can be sent.
 * HandicapRaceLines writes the head, reads the race's starts and hands each to WriteStart, which
 * has WriteEntries go through the sorted competitors and WriteEntry write those that belong. They
 * all add to one Lines object, whose texts become UTF-8 only at the end. Competitors, races and
 * results are read through the current records of shared tables, so the order of lookups matters,
 * and SORTQ must be sorted before the call.
 */
#include "keelmark/exchange/handicap_document.h"

#include <algorithm>
#include <cstdint>

#include "keelmark/exchange/export_files.h"
#include "keelmark/scoring/corrected_times.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "platform/files/codepage.h"
#include "platform/pictures/pictures.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
namespace pic = platform::pictures;

constexpr std::int64_t kSecondsOfDay = 86400;

// Trailing blanks do not count in the comparison, and the first match wins when a class is listed
// twice. The result points into `configs`, so it holds only while that list is unchanged; null
// means the class has no configuration.
const ClassConfig* ConfigOfClass(const ClassConfigList& configs, std::string_view cls)
{
    const auto found = std::find_if(configs.begin(), configs.end(),
                                    [&cls](const ClassConfig& c) { return sv::Clip(c.CLASS) == sv::Clip(cls); });
    return found == configs.end() ? nullptr : &*found;
}

std::string SpinnakerCode(std::string_view spinnaker)
{
    const std::string s = sv::Trimmed(spinnaker);
    if (sv::SameText(s, "Symmetric")) {
        return "C";
    }
    if (sv::SameText(s, "Asymmetric")) {
        return "A";
    }
    if (sv::SameText(s, "Both")) {
        return "CA";
    }
    // Any other text gives "0", blank included, so a class without configuration is sent with "0"
    // here while its other configuration elements are blank.
    return "0";
}

// Collects the document's lines in the order they are added. takeAsUtf8 converts them and moves
// them out, so it is called once, after the last line.
class Lines {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    // An element with its leading blanks; `value` is already XML text.
    void element(std::string_view indent, std::string_view name, std::string_view value)
    {
        add(std::string(indent) + "<" + std::string(name) + ">" + std::string(value) + "</" + std::string(name) + ">");
    }
    // The document declares no encoding, so that XML reads it as UTF-8: the series' Windows-1252
    // texts are turned into that.
    std::vector<std::string> takeAsUtf8()
    {
        for (std::string& line : lines_) {
            line = platform::files::Cp1252ToUtf8(line);
        }
        return std::move(lines_);
    }

private:
    std::vector<std::string> lines_;
};

// Reads the competitor from COMQ.rec, which the caller must have loaded, while start, result and
// configuration are passed in. A lookup of another competitor in here would mix two entries,
// because `c` refers to the shared record.
void WriteEntry(Lines& doc, const se::StartRecord& start, const se::ResRecord& result, const ClassConfig& config)
{
    constexpr std::string_view in = "        ";
    const se::ComRecord& c = se::COMQ.rec;
    doc.add("      <entry>");
    doc.element(in, "classid", XmlText(c.CLASS.str()));
    doc.element(in, "persons", XmlText(config.PER));
    doc.element(in, "category", XmlText(config.CAT));
    doc.element(in, "rig", XmlText(config.RIG));
    doc.element(in, "spinnaker", SpinnakerCode(config.SPIN));
    doc.element(in, "engine", XmlText(config.ENG));
    doc.element(in, "keel", XmlText(config.KEEL));
    doc.element(in, "scheme", "RYA-PYS");
    doc.element(in, "sailno", XmlText(c.SAILNO.str()));
    doc.element(in, "helmname", XmlText(c.HELMNAME.str()));
    doc.element(in, "crewname", XmlText(c.CREWNAME.str()));
    const std::string rating =
        km::scoring::EffectiveRating(result.RATING2.str(), start.WINDSTRENGTH.str(), c.WINDRATS.str(), c.RATING.str());
    // The rating passes through a number, so it is sent in the form NumberText gives and not as it
    // was typed.
    doc.element(in, "rating", sv::NumberText(sv::TextToReal(rating)));
    doc.element(in, "elapsed-units", "seconds");
    // Times are stored as formatted text and sent as a plain count of seconds, to match the units
    // element before it: 1 hour, 2 minutes and 3 seconds goes out as 3723.
    doc.element(in, "elapsed", std::to_string(sv::DeformatElapsed(result.ELAPSED.str())));
    doc.element(in, "corrected-units", "seconds");
    doc.element(in, "corrected", std::to_string(sv::DeformatElapsed(result.CORRECTED.str())));
    doc.element(in, "laps", XmlText(result.LAPS.str()));
    doc.element(in, "rank", XmlText(result.POSITION.str()));
    doc.add("      </entry>");
}

void WriteEntries(Lines& doc, std::int32_t raceHandle, const se::StartRecord& start, const ClassConfigList& configs)
{
    se::ComExprList selection;
    // The start's selection is parsed once, before the loop, and then evaluated for each
    // competitor.
    se::ParseComExpr(selection, start.PACKED.str());
    for (long n = 1; n <= se::SORTQ.records(); ++n) {
        const std::int32_t handle = se::SORTQ.at(n).HANDLE;
        // A code is not sent; nor is a competitor without any result in the race, which would reach
        // the service as a finisher in no time.
        if (!se::GetResult(handle, raceHandle) || se::RESQ.rec.RESTYPE == se::kResCode ||
            se::RESQ.rec.RESTYPE == se::kResNone) {
            continue;
        }
        // A copy, because the lookups that follow, such as the one for the flight, may move the
        // current result record before WriteEntry uses it.
        const se::ResRecord result = se::RESQ.rec;
        if (!se::GetCompetitor(handle)) {
            continue;
        }
        // EvalComExpr gets only the selection and judges the current competitor, so the flight for
        // this race has to be in COMQ.rec before the call. Without it a start that selects by
        // flight would be tested against whatever value the record held.
        se::COMQ.rec.FLIGHT = se::GetResultFlight(handle, raceHandle);
        if (se::EvalComExpr(selection) == 0) {
            continue;
        }
        const ClassConfig* config = ConfigOfClass(configs, se::COMQ.rec.CLASS.str());
        if (config == nullptr) {
            // Telling it once depends on a message operation opened by the caller. SendRyaPysXml
            // holds one around all its races, so a class missing from three races is told a single
            // time.
            sv::ShowMessageOncePerOperation("Missing config data for " + sv::Clip(se::COMQ.rec.CLASS));
        }
        WriteEntry(doc, start, result, config != nullptr ? *config : ClassConfig{});
    }
}

std::string StartTimeText(std::string_view startTime)
{
    // The remainder drops the whole days and leaves the time of day: 3 days and 36300 seconds is
    // 295500, and 295500 % 86400 is 36300, which is 10:05:00.
    const std::int64_t seconds = sv::DeformatDateTime(startTime) % kSecondsOfDay;
    return XmlText(sv::FormatElapsed(seconds, ":"));
}

void WriteStart(Lines& doc, std::int32_t raceHandle, const se::StartRecord& start, const ClassConfigList& configs)
{
    constexpr std::string_view in = "    ";
    doc.add("  <start>");
    doc.element(in, "name", XmlText(start.NAME.str()));
    doc.element(in, "windspeed-units", "knots");
    doc.element(in, "windspeed", XmlText(start.AVEWIND.str()));
    doc.element(in, "winddir-units", "degrees");
    doc.element(in, "winddir", XmlText(start.WINDDIR.str()));
    doc.element(in, "starttime-format", "hh:mm:ss");
    doc.element(in, "starttime", StartTimeText(start.STARTTIME.str()));
    // The entries element is written even when the start selects nobody, so each start has the
    // same structure.
    doc.add("    <entries>");
    WriteEntries(doc, raceHandle, start, configs);
    doc.add("    </entries>");
    doc.add("  </start>");
}

// A date's parts read at fixed places; false when its separators do not match.
struct DateParts {
    // These are views into the date text, not copies, so that text must outlive them.
    std::string_view year, month, day;
};

bool IsSeparator(char c)
{
    return c == '-' || c == '/';
}

std::string BadFormat(std::int32_t rank, std::string_view date)
{
    return "Bad date format R" + std::to_string(rank) + ",  " + std::string(date) + ".";
}

} // namespace

std::string IdentifierText(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // The cast matters where char is signed: an accented letter such as 0xE9 would be negative
        // there and be dropped as if it were a control character. Blanks inside the text go too,
        // so "AB 12" becomes "AB12".
        if (static_cast<unsigned char>(c) > ' ') {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> HandicapRaceLines(std::int32_t raceHandle, const ClassConfigList& configs,
                                           std::string_view clubId, std::string_view seriesId)
{
    Lines doc;
    doc.add("<xml>");
    doc.add("<admin>");
    doc.element("  ", "source", "keelmark");
    doc.element("  ", "sourcever", XmlText(sv::ProgramVersionText()));
    doc.element("  ", "xmlver", "1.3");
    doc.element("  ", "submittedon", pic::FormatDate(pic::Today(), "@D10-"));
    doc.element("  ", "submittedat", pic::FormatTime(pic::ClockNow(), "@T1"));
    doc.add("</admin>");
    doc.add("<event>");
    doc.element("  ", "clubid", XmlText(clubId));
    doc.element("  ", "clubname", XmlText(se::SER.servenue.str()));
    doc.element("  ", "eventid", XmlText(seriesId));
    doc.element("  ", "eventname", XmlText(se::SER.serevent.str()));
    doc.add("</event>");
    doc.add("<races>");
    doc.add("<race>");
    se::GetRace(raceHandle);
    // Copied because the entries written below make their own lookups in the shared tables. The
    // handle must be that of an existing race, since the lookup's result is not tested.
    const se::RacRecord race = se::RACQ.rec;
    doc.element("  ", "date", XmlText(race.DATE.str()));
    doc.element("  ", "raceno", std::to_string(race.RANK));
    doc.add("  <starts>");
    se::StartList starts;
    se::ReadStarts(starts, race.STARTS.str());
    for (long n = 1; n <= starts.records(); ++n) {
        WriteStart(doc, raceHandle, starts.at(n), configs);
    }
    doc.add("  </starts>");
    doc.add("</race>");
    doc.add("</races>");
    doc.add("</xml>");
    return doc.takeAsUtf8();
}

std::string RaceDateProblem(std::int32_t rank, std::string_view stored)
{
    // Trailing blanks are removed first, because the checks below choose the date's form by its
    // length.
    const std::string date = sv::Clip(stored);
    const std::string r = std::to_string(rank);
    if (date.empty()) {
        return "Date missing for R" + r + ",  Note when added it must be  a valid format.";
    }
    DateParts parts;
    const std::string_view d = date;
    // A separator at position 4 means the year comes first: 2024-03-09 is read as year 2024, month
    // 03, day 09. Both separators must be the same character, so 2024-03/09 is refused.
    if (d.size() == 10 && IsSeparator(d[4])) {
        if (d[7] != d[4]) {
            return BadFormat(rank, date);
        }
        parts = {d.substr(0, 4), d.substr(5, 2), d.substr(8, 2)};
    } else if (d.size() == 10 && IsSeparator(d[2])) {
        // A separator at position 2 means the day comes first: 09/03/2024 is read as day 09, month
        // 03, year 2024.
        if (d[5] != d[2]) {
            return BadFormat(rank, date);
        }
        parts = {d.substr(6, 4), d.substr(3, 2), d.substr(0, 2)};
    } else if (d.size() == 10) {
        return BadFormat(rank, date);
    } else if (d.size() == 8) {
        // The short form has the day first and a year of two digits, as in 09-03-24.
        if (!IsSeparator(d[2]) || d[5] != d[2]) {
            return BadFormat(rank, date);
        }
        parts = {d.substr(6, 2), d.substr(3, 2), d.substr(0, 2)};
    } else {
        return "Bad date format R" + r + ",  " + date + " Must be 8 or 10 chars.";
    }
    // A part that is not a number becomes -1, which fails the range checks below, so it needs no
    // message of its own.
    const auto value = [](std::string_view digits) {
        return sv::IsNumberText(digits) ? static_cast<int>(sv::TextToReal(digits)) : -1;
    };
    int year = value(parts.year);
    // Turns 24 into 2024. A full year before 2000 is raised as well, so 1999 becomes 3999 and is
    // refused below as later than this year. The -1 of an unreadable year is left alone and fails
    // the lower limit.
    if (year >= 0 && year < 2000) {
        year += 2000;
    }
    const auto today = pic::DateOf(pic::Today());
    // When today's date cannot be had, the upper limit is unknown and the date is refused. The
    // limit is the year only, so a later day of this year passes.
    if (year < 2001 || !today || year > today->year) {
        return "Bad year for R" + r + ",  " + date + ".";
    }
    const int month = value(parts.month);
    if (month < 1 || month > 12) {
        return "Bad month for R" + r + ",  " + date + ".";
    }
    const int day = value(parts.day);
    if (day < 1 || day > 31) {
        return "Bad day for R" + r + ",  " + date + ".";
    }
    return {};
}

} // namespace km::exchange
