/*
 * Builds the results of the series as a list of XML lines and writes that list to a file. The
 * header and columns come first, then one fleet per group: its scoring system is selected, the
 * races' sailed flags are set, and its races and competitors are gathered and written through one
 * shared Document. The code works on the current records of the series tables, so a record must be
 * made current before its fields are read, and a group must be set up before its races are copied.
 * The scoring system in use at the start is selected again at the end.
 */
#include "keelmark/exchange/results_xml.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "keelmark/exchange/export_files.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/trace.h"
#include "keelmark/services/util.h"
#include "platform/pictures/pictures.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
namespace pic = platform::pictures;

// Limits the traced text only; the stored line keeps its full length.
constexpr std::size_t kTraceWidth = 199;

// Collects the lines in the order they are added. Enclosing elements are opened and closed by
// separate line calls, so each caller must pair its own tags.
class Document {
public:
    void line(std::string text)
    {
        sv::DebugLine("XML - " + text.substr(0, kTraceWidth));
        lines_.push_back(std::move(text));
    }
    // An element of a simple value on one line; `value` is already XML text.
    void element(std::string_view name, std::string_view value)
    {
        line("<" + std::string(name) + ">" + std::string(value) + "</" + std::string(name) + ">");
    }
    // Text from the series goes through here so that XmlText converts it; element writes its value
    // as it stands.
    void text(std::string_view name, std::string_view value) { element(name, XmlText(value)); }
    void number(std::string_view name, long long value) { element(name, std::to_string(value)); }
    // Moves the lines out, so this must be the last call on a document.
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

// The title in use (the first of the history) with "@" the time and "#" the date of writing.
std::string TitleOfWriting()
{
    std::string title;
    // Only the title's own characters are tested, so an inserted time or date is not searched
    // again. A history of "Final #,Draft" gives "Final " followed by today's date.
    for (const char ch : sv::Clip(sv::FieldAt(",", se::SER.sertitle.str(), 1))) {
        if (ch == '@') {
            title += pic::FormatTime(pic::ClockNow(), "@T1");
        } else if (ch == '#') {
            title += pic::FormatDate(pic::Today(), "@D4");
        } else {
            title += ch;
        }
    }
    return title;
}

// The published columns of one kind, in rank order.
std::vector<se::ColRecord> PublishedColumns(std::int32_t what)
{
    std::vector<se::ColRecord> columns;
    for (long n = 1; n <= se::COLQ.records(); ++n) {
        const se::ColRecord& col = se::COLQ.at(n);
        if (col.WHAT == what && sv::SameText(col.PUBLISH, "Yes")) {
            columns.push_back(col);
        }
    }
    // The sort is stable, so columns of equal rank keep their order in the column table.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const se::ColRecord& a, const se::ColRecord& b) { return a.RANK < b.RANK; });
    return columns;
}

// A competitor belongs to the group when its field `field` matches `value`. Copies of the pair are
// passed to the scoring and start functions to narrow them to the same group.
struct Group {
    std::string field; // blank: the one group "All" of every competitor
    std::string value;
};

// The races in rank order, each as its record (a race named twice by the race list is there twice).
using RaceList = std::vector<se::RacRecord>;

RaceList RacesByRank()
{
    RaceList races;
    for (long n = 1; n <= se::RACQ.records(); ++n) {
        races.push_back(se::RACQ.at(n));
    }
    std::stable_sort(races.begin(), races.end(),
                     [](const se::RacRecord& a, const se::RacRecord& b) { return a.RANK < b.RANK; });
    return races;
}

// The races that the race list names, read once for every group; empty after the parser told why
// it cannot read the list.
RaceList NamedRaces()
{
    RaceList races;
    sv::UQ picked;
    if (sv::ParseRaceList(se::SER.serpubincludedrace.str(), picked) == 0) {
        return races;
    }
    for (const sv::UQRecord& row : picked.rows) {
        // GetRace makes the race current in RACQ.rec, which is then copied. Entries with handle 0
        // or without a matching race are skipped.
        if (row.INT != 0 && se::GetRace(row.INT)) {
            races.push_back(se::RACQ.rec);
        }
    }
    std::stable_sort(races.begin(), races.end(),
                     [](const se::RacRecord& a, const se::RacRecord& b) { return a.RANK < b.RANK; });
    return races;
}

// The group's races, after its sailed flags were set.
RaceList GroupRaces(const RaceList& named)
{
    // Choice 1 takes every race, 2 only the sailed ones, and anything else the races of the list.
    // The result holds copies, so it must be taken after SetSailedRaces, or SAILED would not be
    // this group's.
    switch (se::SER.serpubincluderaces) {
    case 1:
        return RacesByRank();
    case 2: {
        RaceList sailed = RacesByRank();
        std::erase_if(sailed, [](const se::RacRecord& r) { return r.SAILED == 0; });
        return sailed;
    }
    default: {
        // The named races' sailed flags as this group's were just set.
        RaceList races;
        // These copies were made before any group was set up, so each race is fetched again by its
        // handle. The rank order and any repeats are kept.
        for (const se::RacRecord& race : named) {
            if (se::GetRace(race.HANDLE)) {
                races.push_back(se::RACQ.rec);
            }
        }
        return races;
    }
    }
}

// The competitors of the group in rank order, each made current in COMQ when it is visited.
std::vector<std::int32_t> GroupCompetitors(const Group& g)
{
    std::vector<std::int32_t> handles;
    for (long n = 1; n <= se::SORTQ.records(); ++n) {
        const std::int32_t handle = se::SORTQ.at(n).HANDLE;
        if (!se::GetCompetitor(handle)) {
            continue;
        }
        // CompFieldDiffers is not told which competitor to compare, so it depends on GetCompetitor
        // above having made this one current. A result of 0 means the values match.
        if (g.field.empty() || se::CompFieldDiffers(g.field, sv::Trimmed(g.value)) == 0) {
            handles.push_back(handle);
        }
    }
    return handles;
}

void WriteHeader(Document& doc)
{
    doc.line("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    doc.line("<keelmark-data>");
    doc.line("<header>");
    doc.text("version", sv::ProgramVersionText());
    doc.element("generator", "Keelmark");
    doc.element("date", pic::FormatDate(pic::Today(), "@D5"));
    doc.element("time", pic::FormatTime(pic::ClockNow(), "@T4"));
    doc.line("</header>");
    // The event stays open here, as does the root element; ResultsXmlLines closes both after the
    // fleets.
    doc.line("<event>");
    doc.text("sereventid", se::SER.sereventeid.str());
    doc.text("serevent", se::SER.serevent.str());
    doc.text("servenue", se::SER.servenue.str());
    doc.text("sertitle", TitleOfWriting());
}

void WriteColumns(Document& doc, const std::vector<se::ColRecord>& columns)
{
    doc.line("<columns>");
    for (const se::ColRecord& col : columns) {
        doc.line("<column>");
        doc.text("spec", col.SPEC.str());
        doc.number("rank", col.RANK);
        doc.text("name", col.NAME.str());
        doc.line("</column>");
    }
    doc.line("</columns>");
}

void WriteFleetCounts(Document& doc, const Group& g)
{
    // The value comes before the field here, as in SetSailedRaces and CountGroupCompetitors, while
    // SelectFleetScoringSystem takes the field first. Both are strings, so a swap would compile
    // unnoticed.
    const km::scoring::RaceCountsOfGroup counts = km::scoring::GetRaceCounts(g.value, g.field);
    doc.number("fleetsailed", counts.racesSailed);
    doc.number("fleetdiscards", counts.discards);
    doc.number("fleettocount", counts.racesToCount);
    doc.number("fleettoqualify", counts.racesToQualify);
    doc.number("fleetfinalsdiscards", counts.finalsDiscards);
    doc.number("fleetfinalsmindiscards", counts.finalsDiscardMin);
}

void WriteCompetitors(Document& doc, const std::vector<std::int32_t>& competitors,
                      const std::vector<se::ColRecord>& columns)
{
    doc.line("<competitors>");
    for (const std::int32_t handle : competitors) {
        // Makes the competitor current for CompetitorFieldText, which is given the column but no
        // competitor.
        se::GetCompetitor(handle);
        doc.line("<competitor>");
        doc.number("compid", handle);
        for (const se::ColRecord& col : columns) {
            // The element is named after the column code in lower case, so a SPEC of "Club" gives
            // a club element.
            doc.text(sv::Lower(sv::Clip(col.SPEC)), se::CompetitorFieldText("j", col.SPEC.str()));
        }
        doc.line("</competitor>");
    }
    doc.line("</competitors>");
}

void WriteStarts(Document& doc, const Group& g, const se::RacRecord& race)
{
    doc.line("<starts>");
    se::StartList starts;
    se::ReadStartsOfCompetitors(starts, g.value, g.field, race.STARTS.str());
    for (long n = 1; n <= starts.records(); ++n) {
        const se::StartRecord& start = starts.at(n);
        doc.line("<start>");
        doc.text("name", start.NAME.str());
        // These three are left out when blank, whereas name and selection are written for every
        // start.
        for (const auto& [name, value] :
             {std::pair{"starttime", start.STARTTIME.str()}, std::pair{"winddir", start.WINDDIR.str()},
              std::pair{"windstrength", start.WINDSTRENGTH.str()}}) {
            if (!sv::IsBlank(value)) {
                doc.text(name, value);
            }
        }
        doc.text("selection", se::ComExprText(start.PACKED.str()));
        doc.line("</start>");
    }
    doc.line("</starts>");
}

void WriteRaces(Document& doc, const Group& g, const RaceList& races)
{
    doc.line("<races>");
    for (const se::RacRecord& race : races) {
        doc.line("<race>");
        doc.number("rid", race.HANDLE);
        doc.number("rank", race.RANK);
        // The flag as it stood for this group when GroupRaces copied the record; the same race can
        // differ in another fleet.
        doc.number("sailed", race.SAILED);
        doc.text("name", race.NAME.str());
        doc.text("date", race.DATE.str());
        doc.text("time", race.TIME.str());
        doc.text("notes", race.NOTES.str());
        WriteStarts(doc, g, race);
        doc.line("</race>");
    }
    doc.line("</races>");
}

void WriteResult(Document& doc, std::int32_t competitor, std::int32_t race)
{
    // Without a stored result this fresh record is used, so the element is still written with its
    // competitor and race.
    se::ResRecord r;
    if (se::GetResult(competitor, race)) {
        r = se::RESQ.rec;
    }
    doc.line("<result>");
    doc.number("cid", competitor);
    doc.number("rid", race);
    // Blank texts are omitted instead of written as empty elements; the numbers below are likewise
    // omitted when 0.
    const auto textIfSet = [&doc](std::string_view name, const std::string& value) {
        if (!sv::IsBlank(value)) {
            doc.text(name, value);
        }
    };
    textIfSet("code", r.CODE.str());
    textIfSet("codpts", r.CODEPOINTS.str());
    if (r.DISCARD != 0) {
        doc.number("dis", r.DISCARD);
    }
    textIfSet("pts", r.POINTS.str());
    textIfSet("pos", r.POSITION.str());
    textIfSet("flt", r.RACEFLIGHT.str());
    textIfSet("recpos", r.RECORDEDPOS.str());
    if (r.RESTYPE != 0) {
        doc.number("restyp", r.RESTYPE);
    }
    doc.line("</result>");
}

void WriteResults(Document& doc, const std::vector<std::int32_t>& competitors, const RaceList& races)
{
    // The number of published race columns sets how often the races are gone through: 2 columns
    // and 3 races give 6 results per competitor, and no published race column leaves the results
    // element empty.
    const std::size_t raceColumns = PublishedColumns(se::kColRaces).size();
    doc.line("<results>");
    for (const std::int32_t competitor : competitors) {
        for (std::size_t c = 0; c < raceColumns; ++c) {
            for (const se::RacRecord& race : races) {
                WriteResult(doc, competitor, race.HANDLE);
            }
        }
    }
    doc.line("</results>");
}

void WriteFleet(Document& doc, const Group& g, const RaceList& named, const std::vector<se::ColRecord>& columns)
{
    // The previous group may have left its own system selected, so each group starts again from
    // the top system before the one for its value is picked. The single group without a field
    // keeps the system already in use.
    if (!g.field.empty()) {
        se::SelectTopScoringSystem();
        se::SelectFleetScoringSystem(se::CurrentScoringSystemHandle(), g.field, g.value);
    }
    std::int32_t finalsSailed = 0;
    // Must come before GroupRaces, which copies the sailed flags set here and may filter by them.
    km::scoring::SetSailedRaces(g.value, g.field, finalsSailed);
    const std::int32_t entries = km::scoring::CountGroupCompetitors(g.value, g.field);
    const RaceList races = GroupRaces(named);
    const std::vector<std::int32_t> competitors = GroupCompetitors(g);

    doc.line("<fleet>");
    const std::string heading = g.field.empty() ? "" : se::ColumnHeading(se::kColField, g.field, false);
    const std::string name = g.field.empty() ? "All" : g.value;
    // With the heading "Fleet" the value "Gold" becomes "Gold Fleet"; a blank heading leaves the
    // value alone.
    doc.text("fleetname", sv::IsBlank(heading) ? name : name + " " + heading);
    WriteFleetCounts(doc, g);
    doc.text("fleetratingsystem", se::SCRQ.rec.RATINGSYSTEM.str());
    doc.text("fleetscoringsystem", se::SCRQ.rec.NAME.str());
    doc.number("fleetentries", entries);
    WriteCompetitors(doc, competitors, columns);
    WriteRaces(doc, g, races);
    WriteResults(doc, competitors, races);
    doc.line("</fleet>");
}

// The groups to write: the published values of the scoring system's group field in their published
// order, or the one group of everybody when the system has no group field.
std::vector<Group> GroupsToWrite()
{
    // Reads whichever scoring system is current, so it must run before WriteFleet begins to select
    // others.
    const std::string field = sv::Clip(se::SCRQ.rec.FIELD);
    if (field.empty()) {
        return {Group{}};
    }
    std::vector<Group> groups;
    sv::UQ values;
    sv::SplitToList(values, "|", se::SER.serpubgroupvalues.str());
    for (const sv::UQRecord& row : values.rows) {
        // Blank entries make no group. If nothing else is listed, the fleets element is written
        // empty.
        if (!sv::IsBlank(row.STR)) {
            groups.push_back({field, sv::Clip(row.STR)});
        }
    }
    return groups;
}

} // namespace

std::vector<std::string> ResultsXmlLines()
{
    Document doc;
    const std::vector<se::ColRecord> columns = PublishedColumns(se::kColField);
    WriteHeader(doc);
    WriteColumns(doc, columns);
    // Remembered because WriteFleet can select a different system for each group.
    const std::int32_t system = se::CurrentScoringSystemHandle();
    const std::vector<Group> groups = GroupsToWrite();
    // Parsed once ahead of the groups, so a list that cannot be read is reported once and not
    // again for each fleet. Choices 1 and 2 do not use the list, so it is not parsed for them.
    const RaceList named =
        se::SER.serpubincluderaces == 1 || se::SER.serpubincluderaces == 2 ? RaceList{} : NamedRaces();
    doc.line("<fleets>");
    for (const Group& g : groups) {
        WriteFleet(doc, g, named, columns);
    }
    doc.line("</fleets>");
    doc.line("</event>");
    doc.line("</keelmark-data>");
    se::SelectScoringSystem(system);
    return doc.take();
}

std::string ExportResultsXml(const std::string& fileName)
{
    const bool preview = fileName == "#";
    const std::string target = preview ? sv::PreviewFileName(true) : fileName;
    // The whole document is built before WriteLineFile starts. The last argument tells it whether
    // the program or the user chose the name, and a false return becomes the blank result.
    return WriteLineFile(target, ResultsXmlLines(), LineBytes::Cp1252,
                         preview ? platform::files::NamedBy::Program : platform::files::NamedBy::User)
               ? target
               : std::string();
}

} // namespace km::exchange
