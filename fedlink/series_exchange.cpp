/*
 * Turns the main program's replies into persons, boats and extra values, and turns persons and
 * extra values back into record messages. A fetch asks for the extra values, the races and the
 * competitors in that order. The competitors' lines are gathered by handle into one Collected,
 * which Store splits into a helm, a crew if there is one, and a boat that refers to them by index.
 * The handle stays with the person as KMID, and a send addresses the person's records with it.
 */
#include "fedlink/series_exchange.h"

#include <algorithm>

#include "fedlink/text_util.h"
#include "helperlink/series_lines.h"

namespace fedlink {
namespace {

using helperlink::LineReader;
using helperlink::Msg;
using helperlink::ParseRecordLine;
using helperlink::WholeNumber;

// The fields of one competitor as its lines come.
struct Collected {
    std::string person, sailNo, gender, nat, id;
    std::string crewName, crewGender, crewId;
    std::string boat, total, nett, fleet;
    std::string notes, crewNotes;
    std::int32_t rank = 0;
    bool skipper = false;
    std::string exclude;
};

// The field comes without its "comp" prefix, so "comphelmname" arrives as "helmname"; a field not
// listed here is dropped.
void Collect(Collected& c, const std::string& field, const std::string& value)
{
    // The main program sends a competitor's fields helm before crew before skipper, so a skipper's
    // field that is not blank takes the helm's place.
    const bool skipperValue = field.starts_with("skipper") && !value.empty();
    if (field == "helmname" || (field == "skippername" && skipperValue)) {
        c.person = value;
    } else if (field == "helmsex" || (field == "skippersex" && skipperValue)) {
        c.gender = value;
    } else if (field == "helmid" || (field == "skipperid" && skipperValue)) {
        c.id = value;
    } else if (field == "sailno") {
        c.sailNo = value;
    } else if (field == "nat") {
        c.nat = value;
    } else if (field == "crewname") {
        c.crewName = value;
    } else if (field == "crewsex") {
        c.crewGender = value;
    } else if (field == "crewid") {
        c.crewId = value;
    } else if (field == "boat") {
        c.boat = value;
    } else if (field == "total") {
        c.total = value;
    } else if (field == "nett") {
        c.nett = value;
    } else if (field == "rank") {
        c.rank = WholeNumber(value);
    } else if (field == "fleet") {
        c.fleet = value;
    } else if (field == "exclude") {
        c.exclude = value;
    } else if (field == "helmnotes") {
        c.notes = value;
    } else if (field == "crewnotes") {
        c.crewNotes = value;
    }
    // Only a name that is not blank sets the flag by which PersonMessages chooses the skipper's
    // fields over the helm's.
    if (skipperValue && field == "skippername") {
        c.skipper = true;
    }
}

std::int32_t AddPerson(cComp& people, const std::string& name, const std::string& gender, const std::string& id,
                       const std::string& notes, const Collected& c, std::int32_t handle)
{
    // An id already given to an earlier person is marked, never replaced: it is still the
    // person's own id and goes back to the series as such.
    const bool duplicate = id.size() > 5 && people.FINDISAF(id) != 0;
    // The id is looked up before the person is added and given it, otherwise the search could find
    // this very person.
    const std::int32_t i = people.ADDCOMP();
    CompRecord& p = people.at(i);
    p.NAME = name;
    p.NOC = c.nat;
    p.SAILNO = c.sailNo;
    p.GENDERS = FirstUpper(gender);
    p.ISAFID = id;
    p.DUPLICATE = duplicate;
    p.KMID = handle;
    const PersonNotes kept = ReadPersonNotes(notes);
    p.COLOUR = kept.colour;
    p.NOTES = kept.text;
    return i;
}

void Store(const Collected& c, std::int32_t handle, cComp& people, cBoat& boats)
{
    const std::int32_t i = AddPerson(people, c.person, c.gender, c.id, c.notes, c, handle);
    people.at(i).SKIPPER = c.skipper;
    const std::int32_t j = boats.ADDBOAT();
    BoatRecord& b = boats.at(j);
    b.NAME = c.boat;
    b.FLEET = c.fleet;
    b.SAILNO = c.sailNo;
    b.NOC = c.nat;
    b.HELM = i;
    b.TOTAL = c.total;
    b.NETT = c.nett;
    b.RANK = c.rank;
    b.KMID = handle;
    // An id without a name is enough to make a crew person; a gender or notes alone are not. Helm
    // and crew share the handle, so both go back to the same competitor.
    if (!c.crewName.empty() || !c.crewId.empty()) {
        const std::int32_t k = AddPerson(people, c.crewName, c.crewGender, c.crewId, c.crewNotes, c, handle);
        people.at(k).CREW = 1;
        b.CREW = k;
    }
}

} // namespace

// Splits " 3 late entry" into colour 3 and "late entry": the digit is at 1, the first other
// character at 2, and the text starts at 3. Notes of blanks alone give colour 0 and no text.
PersonNotes ReadPersonNotes(const std::string& notes)
{
    const std::size_t start = notes.find_first_not_of(' ');
    if (start == std::string::npos) {
        return {};
    }
    // When digits run to the end the search gives npos, which the minimum turns into the length.
    // An end just one past the start also proves that the character there is a digit.
    const std::size_t end = std::min(notes.find_first_not_of("0123456789", start), notes.size());
    // One digit of the states 0 to 4, standing alone: anything else ("12 years", "3rd") is the
    // user's text.
    const bool state = end == start + 1 && notes[start] <= '4' && (end == notes.size() || notes[end] == ' ');
    if (!state) {
        return {0, notes};
    }
    // For "2" the end is 1 and end + 1 would lie past the text, where substr throws; the minimum
    // keeps it at the length.
    return {notes[start] - '0', notes.substr(std::min(end + 1, notes.size()))};
}

// The state is written even when it is 0, so that a user's text such as "3 boats" goes out as " 0
// 3 boats" and is read back as text, not as colour 3.
std::string PersonNotesText(std::int32_t colour, const std::string& text)
{
    return " " + std::to_string(colour) + (text.empty() ? "" : " " + text);
}

void ReadCompetitors(std::string_view reply, cComp& people, cBoat& boats)
{
    // Both lists are emptied together because the boats hold indexes into the persons.
    people.clear();
    boats.clear();
    LineReader lines(reply);
    Collected collected;
    std::int32_t previous = 0;
    while (!lines.atEnd()) {
        const auto line = ParseRecordLine(lines.next());
        if (!line.key.starts_with("comp")) {
            continue;
        }
        const std::int32_t handle = WholeNumber(line.first);
        // A new handle ends the competitor before it. With handles 7, 7, 9 the first is stored on
        // reaching 9, so a competitor's lines must come together.
        if (handle != previous) {
            if (previous > 0 && collected.exclude != "1") {
                Store(collected, previous, people, boats);
            }
            // Starting afresh keeps a field that the next competitor lacks from being filled with
            // this one's value.
            collected = Collected{};
            previous = handle;
        }
        Collect(collected, line.key.substr(4), line.value);
    }
    // The last competitor has no later line to end it, so it is stored here; previous is still 0
    // when no competitor line came.
    if (previous > 0 && collected.exclude != "1") {
        Store(collected, previous, people, boats);
    }
}

// An entry that the reply does not name keeps the value it had.
void ReadExtraValues(std::string_view reply, ExtraValues& extras)
{
    LineReader lines(reply);
    while (!lines.atEnd()) {
        const auto line = ParseRecordLine(lines.next());
        const std::int32_t type = WholeNumber(line.first);
        if (type > 0 && type < 20) {
            extras[static_cast<std::size_t>(type)] = line.value;
        }
    }
}

// Makes six messages. A crew's go to "compcrewname" and so on; a skipper's name goes to
// "compskippername" but the notes to "comphelmnotes".
std::vector<std::string> PersonMessages(const cComp& people, std::int32_t i)
{
    const CompRecord& p = people.at(i);
    const std::string handle = std::to_string(p.KMID);
    // A skipper goes back to the skipper's fields, so the helm's stay as the user left them.
    const std::string role = p.CREW != 0 ? "crew" : p.SKIPPER ? "skipper" : "helm";
    const auto record = [&handle](const std::string& key, const std::string& value) {
        return helperlink::RecordMessage(key, value, handle, "");
    };
    // The colour state comes from the helm's notes for the boat's person, skipper or not, and goes
    // back there.
    const std::string notesRole = p.CREW != 0 ? "crew" : "helm";
    // Nationality and sail number belong to the whole competitor, so helm and crew both send them
    // under the same handle.
    return {record("compnat", p.NOC),
            record("compsailno", p.SAILNO),
            record("comp" + role + "name", p.NAME),
            record("comp" + role + "sex", p.GENDERS),
            record("comp" + role + "id", p.ISAFID),
            record("comp" + notesRole + "notes", PersonNotesText(p.COLOUR, p.NOTES))};
}

std::vector<std::string> ExtraValueMessages(const ExtraValues& extras)
{
    // The clearing must go first, or it would wipe the values set after it. It also does the work
    // for blank entries 1 to 19, which get no message of their own.
    std::vector<std::string> texts{helperlink::RecordMessage("xtra", "+++clear+++", "1", "19")};
    for (std::size_t i = 1; i < extras.size(); ++i) {
        if (!extras[i].empty()) {
            texts.push_back(helperlink::RecordMessage("xtra", extras[i], std::to_string(i), ""));
        }
    }
    return texts;
}

// The persons and boats are replaced only after all three answers have come; the extra values may
// already be new when a later question fails.
bool SeriesExchange::fetch(cComp& people, cBoat& boats, ExtraValues& extras)
{
    std::string reply;
    if (!link_.ask(Msg::ExtraRecords, "", reply, display_.message)) {
        return false;
    }
    ReadExtraValues(reply, extras);
    if (!link_.ask(Msg::Races, "", reply, display_.message)) { // the races are asked for and not kept
        return false;
    }
    if (!link_.ask(Msg::Competitors, "", reply, display_.message)) {
        return false;
    }
    ReadCompetitors(reply, people, boats);
    return true;
}

bool SeriesExchange::send(int parts, const cComp& people, const ExtraValues& extras)
{
    bool whole = true;
    std::string reply;
    if ((parts & kSendPersons) != 0) {
        for (std::int32_t i = 1; i <= people.COUNT(); ++i) {
            if (link_.mainClosing()) {
                return false; // a main program that is closing takes nothing more
            }
            const CompRecord& p = people.at(i);
            // Without a handle there is no competitor to address, so the person is reported and
            // skipped while the others still go.
            if (p.KMID == 0) {
                display_.message("Competitor " + std::to_string(i) + " did not come from Keelmark\nUnable to save " +
                                     p.NAME + " to Keelmark",
                                 "Fedlink save error");
                whole = false;
                continue;
            }
            display_.status("Sending " + p.SAILNO + " to Keelmark");
            for (const std::string& text : PersonMessages(people, i)) {
                // The question stands left of && so that it is still asked after an earlier one
                // has failed.
                whole = link_.ask(Msg::EntryRecord, text, reply, display_.message) && whole;
            }
        }
        display_.status("All Competitors sent");
    }
    if ((parts & kSendExtras) != 0) {
        for (const std::string& text : ExtraValueMessages(extras)) {
            whole = link_.ask(Msg::SeriesLevelRecord, text, reply, display_.message) && whole;
        }
    }
    return whole;
}

} // namespace fedlink
