// "Import race sail number list" (WinImportCSVSailNos): one race's finishing order from a CSV file of
// sail numbers in finishing order, each optionally with a result code and notes. Nothing in the
// series changes, notes included, until the user has confirmed the import.
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/exchange/csv_wizard.h"
#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/import_steps.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Window;

// A finishing order is turned into results in two stages, split by the wizard's pages.
// ReadAndMatch resolves the race number and the sail numbers to handles and fills a SailNoList,
// all or nothing. Import then works from that list alone: it asks about results already there,
// clears the listed boats, and goes through the list again in file order to give each a place or a
// code. The lookups leave their record in the shared COMQ.rec and RESQ.rec, so a record has to be
// fetched just before it is changed and put back.
struct SailNoEntry {
    std::string sailNo; // 20
    std::string code;   // 20
    std::string notes;  // 100
    std::int32_t competitor = 0;
};

// race is a race handle, not the number the user typed; 0 means that no race has been found.
struct SailNoList {
    std::vector<SailNoEntry> entries;
    std::int32_t race = 0;
};

std::int32_t RaceOfRank(int rank)
{
    const auto races = RacesByRank();
    const auto race = races.find(rank);
    return race == races.end() ? 0 : race->second;
}

// The first competitor in table order with this sail number is taken, and 0 stands for no match,
// which ReadAndMatch treats as an error.
std::int32_t CompetitorOfSailNo(const std::string& sailNo)
{
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        if (sv::SameText(se::COMQ.at(c).SAILNO.str(), sailNo)) {
            return se::COMQ.at(c).HANDLE;
        }
    }
    return 0;
}

// Next on the File page: the file is read and every sail number matched; nothing is changed yet.
bool ReadAndMatch(Window& w, SailNoList& list)
{
    const std::string name = sv::Trimmed(w.text("FILENAME"));
    if (!platform::files::FileExists(name)) {
        sv::PlainMessage(sv::Translate("The file does not exist"));
        w.selectText("FILENAME");
        return false;
    }
    // Emptied first, so that going back and pressing Next again does not append to the entries of
    // the earlier reading.
    list = {};
    CsvText text;
    if (!ReadCsvFile(name, text)) {
        w.selectText("FILENAME");
        return false;
    }
    if (text.lines.empty()) {
        sv::MyMessage(sv::Translate("cannot find any CSV data in this file; please check it's format"));
        w.selectText("FILENAME");
        return false;
    }
    const int rank = w.value("RACRANK");
    list.race = RaceOfRank(rank);
    if (list.race == 0) {
        sv::MyMessage(sv::Translate("No such race - nothing imported -") + " " + std::to_string(rank));
        w.focus("RACRANK");
        return false;
    }
    for (const CsvLine& line : text.lines) {
        // The texts are cut to 20, 20 and 100 characters before the match, so it is the cut sail
        // number that is looked up.
        SailNoEntry entry{std::string(line.field(0).substr(0, 20)), std::string(line.field(1).substr(0, 20)),
                          std::string(line.field(2).substr(0, 100))};
        entry.competitor = CompetitorOfSailNo(entry.sailNo);
        if (entry.competitor == 0) {
            sv::MyMessage(sv::Translate("Cannot find sail number - nothing imported -") + " " + entry.sailNo);
            // One unknown sail number drops the entries matched so far, so Import never gets part
            // of a file.
            list = {};
            return false;
        }
        list.entries.push_back(std::move(entry));
    }
    return true;
}

// Just the listed boats are looked at; a result of another boat in the race neither raises the
// question nor gets cleared. RESTYPE is read after GetResult has succeeded, because that call
// brings the record into RESQ.rec.
bool HasExistingResults(const SailNoList& list)
{
    for (const SailNoEntry& entry : list.entries) {
        if (se::GetResult(entry.competitor, list.race) && se::RESQ.rec.RESTYPE != se::kResNone) {
            return true;
        }
    }
    return false;
}

// Assigning an empty record also wipes the two handles that tie the result to its boat and race,
// so they are set again before the put. A pair without a result is left alone.
void ClearResult(std::int32_t com, std::int32_t rac)
{
    if (se::GetResult(com, rac)) {
        se::RESQ.rec = se::ResRecord{};
        se::RESQ.rec.COMHANDLE = com;
        se::RESQ.rec.RACHANDLE = rac;
        se::RESQ.put();
    }
}

// Finish: false keeps the wizard on the Action page.
bool Import(Window& w, const SailNoList& list, int rank)
{
    // The question is asked only when there is something to overwrite. Any answer but 1 returns
    // before the first change.
    if (HasExistingResults(list) &&
        sv::Confirm(sv::Translate("There are existing results for ") + std::to_string(rank) +
                    sv::Translate(" - are you sure you want to update them?")) != 1) {
        return false;
    }
    // All listed boats are cleared before the first one is placed, so that the defaults asked for
    // in the second pass are not worked out with old results of boats further down the list.
    for (const SailNoEntry& entry : list.entries) {
        ClearResult(entry.competitor, list.race);
        // A blank notes column leaves the competitor's notes as they are.
        if (!sv::IsBlank(entry.notes) && se::GetCompetitor(entry.competitor)) {
            // For a boat listed twice, the later line with notes wins.
            se::COMQ.rec.NOTES = entry.notes;
            se::COMQ.put();
        }
    }
    for (const SailNoEntry& entry : list.entries) {
        if (!se::GetCompetitor(entry.competitor)) {
            continue;
        }
        // Cleared again, so that a boat listed twice is placed after its first place.
        ClearResult(entry.competitor, list.race);
        // The defaults are asked for before GetResult, so that RESQ.rec surely holds this boat's
        // result when it is written below.
        const se::ResultDefaults defaults = se::GetResultDefaults(entry.competitor, list.race);
        if (!se::GetResult(entry.competitor, list.race)) {
            continue;
        }
        if (sv::IsBlank(entry.code)) {
            se::RESQ.rec.RESTYPE = defaults.kind;
            se::RESQ.rec.RECORDEDPOS = std::to_string(defaults.recordedPlace);
        } else {
            // A coded boat gets no recorded place: "dnf" is stored as CODE "DNF" and RECORDEDPOS
            // stays as cleared.
            se::RESQ.rec.RESTYPE = se::kResCode;
            se::RESQ.rec.CODE = sv::Upper(entry.code).substr(0, 10);
        }
        se::RESQ.put();
    }
    se::SeriesChanged = true;
    Remember("ImportCSVSailNoFile", sv::Trimmed(w.text("FILENAME")));
    Remember("ImportCSVSailNoRace", std::to_string(rank));
    return true;
}

void OnAccepted(Window& w, SailNoList& list, const std::string& c)
{
    const int page = WizardPage(w);
    if (FileButton(w, c, sv::Translate("CSV file"), "CSV file|*.csv|Text files|*.txt|All files|*.*")) {
        return;
    }
    if (c == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (c == "BACK" && page == 2) {
        ShowWizardPage(w, kFilePage, false);
    } else if (c == "NEXT" && page == kFilePage) {
        // The wizard moves on only with a complete list, so Import on page 2 can rely on non-zero
        // handles.
        if (ReadAndMatch(w, list)) {
            ShowWizardPage(w, 2, true);
        }
    } else if (c == "NEXT" && page == 2) {
        if (Import(w, list, w.value("RACRANK"))) {
            w.close(platform::ui::kCancelled);
        }
    }
}

} // namespace

int WinImportCSVSailNos()
{
    SailNoList list;
    sv::Window w("WinImportCSVSailNos");
    while (const Event ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            w.setTabBarHidden("SHEET", true);
            w.setText("FILENAME", RememberedText("ImportCSVSailNoFile", ""));
            w.setRange("RACRANK", 1, static_cast<int>(se::kMaxRaces));
            w.setValue("RACRANK", RememberedNumber("ImportCSVSailNoRace", 1));
            ShowWizardPage(w, kFilePage, false);
        } else if (ev.kind == EventKind::Accepted) {
            OnAccepted(w, list, ev.control);
        }
    }
    return platform::ui::kCancelled;
}

} // namespace km::exchange
