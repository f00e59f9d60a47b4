// "Import race results" (WinImportCSVResults): each data line of a CSV file holds one result: the
// columns that identify the competitor, the race number and the result's parts. Every line is
// checked before anything is recorded (its times by the check that typed times go through, so that
// no time is stored that scoring would read as something else), so that a bad line stops the
// import with the series as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/exchange/csv_wizard.h"
#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/import_steps.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/typed_times.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Window;

std::string Guess(const std::string& name)
{
    static constexpr std::pair<const char*, const char*> kRules[] = {
        {"race", "RaceNo"},   {"elapsed", "Elapsed"}, {"time", "Elapsed"}, {"start", "Start"},    {"lap", "Laps"},
        {"finish", "Finish"}, {"code", "Code"},       {"pos", "Place"},    {"position", "Place"}, {"place", "Place"},
    };
    for (const auto& [word, target] : kRules) {
        if (sv::ContainsText(name, word) != 0) {
            return target;
        }
    }
    return se::FindColumnByHeading(name);
}

// One line's result parts.
struct ResultLine {
    long number = 0;
    std::int32_t race = 0;
    std::string elapsed, start, finish, code, place, laps, flight;
    std::int32_t competitor = 0; // 0: to be created
    // The line's competitor fields, all written to a competitor the line creates. Flight is among
    // them but is a result part: it does not tell one boat from another.
    struct Field {
        const se::ComField* field = nullptr;
        std::string value;
        bool identifies = true;
    };
    std::vector<Field> fields;
};

std::string Clip32(std::string_view v)
{
    return std::string(v.substr(0, 32));
}

// The first of the line's times that cannot be read, as its message; empty when every one reads.
std::string UnreadableTime(const ResultLine& r)
{
    const std::pair<sv::TimeKind, const std::string*> times[] = {
        {sv::TimeKind::Elapsed, &r.elapsed}, {sv::TimeKind::Start, &r.start}, {sv::TimeKind::Finish, &r.finish}};
    for (const auto& [kind, text] : times) {
        if (std::string message = sv::UnreadableTimeMessage(kind, *text); !message.empty()) {
            return message;
        }
    }
    return {};
}

// Reads a line's parts and looks for its competitor; an empty text when the line can be recorded,
// else what is wrong with it (translated).
std::string ReadLine(const CsvLine& line, const CsvColumnMap& map, bool createNew, ResultLine& r)
{
    r.number = line.number;
    std::vector<char> passes(static_cast<std::size_t>(se::COMQ.records()), 1);
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::string& target = map[i].to;
        const std::string v(line.field(i));
        if (target == kIgnore) {
            continue;
        }
        if (sv::SameText(target, "Flight")) {
            r.flight = Clip32(v);
            if (const se::ComField* field = se::FindCompField(target); field != nullptr) {
                r.fields.push_back({field, v, false});
            }
        } else if (const se::ComField* field = se::FindCompField(target); field != nullptr) {
            r.fields.push_back({field, v, true});
            for (long c = 1; c <= se::COMQ.records(); ++c) {
                if (passes[static_cast<std::size_t>(c - 1)] != 0 &&
                    !sv::SameText(se::CompFieldText(se::COMQ.at(c), *field), v)) {
                    passes[static_cast<std::size_t>(c - 1)] = 0;
                }
            }
        } else if (target == "RaceNo") {
            r.race = WholeNumberOf(sv::TextToReal(v));
        } else if (target == "Elapsed") {
            r.elapsed = Clip32(v);
        } else if (target == "Start") {
            r.start = Clip32(v);
        } else if (target == "Finish") {
            r.finish = Clip32(v);
        } else if (target == "Code") {
            r.code = Clip32(v);
        } else if (target == "Place") {
            r.place = sv::NumberText(sv::TextToReal(v));
        } else if (target == "Laps") {
            r.laps = sv::NumberText(sv::TextToReal(v));
        } else {
            r.place = Clip32(v);
        }
    }
    if (const std::string message = UnreadableTime(r); !message.empty()) {
        return ": " + message;
    }
    long matched = 0;
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        if (passes[static_cast<std::size_t>(c - 1)] != 0) {
            ++matched;
            r.competitor = se::COMQ.at(c).HANDLE;
        }
    }
    if (matched > 1) {
        return sv::Translate(": more then one competitor matched.");
    }
    if (matched == 0 && !createNew) {
        return sv::Translate(": no competitors matched.");
    }
    if (r.race == 0) {
        return sv::Translate(": no race number specified.");
    }
    if (r.race < 0 || r.race > se::kMaxRaces) {
        return sv::Translate(": the specified race does not exist.");
    }
    return {};
}

void RecordResult(const ResultLine& r, std::int32_t com, std::int32_t rac)
{
    if (!se::GetResult(com, rac)) {
        return;
    }
    se::ResRecord& res = se::RESQ.rec;
    if (!sv::IsBlank(r.place)) {
        res.RECORDEDPOS = r.place;
        res.RESTYPE = se::kResPlace;
    }
    if (!sv::IsBlank(r.elapsed)) {
        res.ELAPSED = r.elapsed;
        res.RESTYPE = se::kResElapsed;
    }
    const std::string start = !sv::IsBlank(r.finish) && sv::IsBlank(r.start) ? std::string("00:00") : r.start;
    if (!sv::IsBlank(r.finish) && !sv::IsBlank(start)) {
        res.STARTTIME = start;
        res.FINISHTIME = r.finish;
        res.ELAPSED = sv::ElapsedBetween(r.finish, start);
        res.RESTYPE = se::kResFinish;
    }
    if (!sv::IsBlank(r.code)) {
        res.CODE = r.code.substr(0, 10);
        res.RESTYPE = se::kResCode;
    }
    if (!sv::IsBlank(r.laps)) {
        res.LAPS = r.laps;
    }
    if (!sv::IsBlank(r.flight)) {
        res.RACEFLIGHT = r.flight;
    }
    se::RESQ.put();
}

// True when two lines name the same competitor: every identifying field of one equals that of the
// other (the lines share the file's columns, so their fields come in the same order).
bool SameCompetitor(const ResultLine& a, const ResultLine& b)
{
    if (a.fields.empty() || a.fields.size() != b.fields.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        if (a.fields[i].identifies &&
            (a.fields[i].field != b.fields[i].field || !sv::SameText(a.fields[i].value, b.fields[i].value))) {
            return false;
        }
    }
    return true;
}

// A line whose competitor is not in the series yet adds one, with the line's competitor fields. A
// line with the same identifying fields later in the file finds the one added before it.
std::int32_t CreatedCompetitor(const ResultLine& r, std::vector<std::pair<const ResultLine*, std::int32_t>>& created)
{
    for (const auto& [other, handle] : created) {
        if (SameCompetitor(r, *other)) {
            return handle;
        }
    }
    const std::int32_t com = se::AddCompetitor(0, false);
    if (com == 0 || !se::GetCompetitor(com)) {
        return 0;
    }
    for (const ResultLine::Field& f : r.fields) {
        se::SetCompFieldText(se::COMQ.rec, *f.field, f.value);
    }
    se::COMQ.put();
    created.emplace_back(&r, com);
    return com;
}

bool Import(Window& w, const CsvWizardState& s)
{
    se::SER.serelapsedview = 1;
    std::vector<CsvLine> lines;
    if (!ReadCsvDataLines(w, s, lines)) {
        return false;
    }
    const bool createNew = w.checked("CREATENEW");
    // Every line is read and matched first: the first bad one is told and nothing is recorded.
    std::vector<ResultLine> results(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::string error = ReadLine(lines[i], s.map, createNew, results[i]); !error.empty()) {
            sv::PlainMessage(sv::Translate("Error: Line") + " " + std::to_string(lines[i].number) + error);
            return false;
        }
    }
    std::vector<std::pair<const ResultLine*, std::int32_t>> created;
    for (ResultLine& r : results) {
        const std::int32_t com = r.competitor != 0 ? r.competitor : CreatedCompetitor(r, created);
        while (se::RACQ.records() < r.race && se::AddRace() != 0) {
        }
        const auto races = RacesByRank();
        if (const auto race = races.find(r.race); com != 0 && race != races.end()) {
            RecordResult(r, com, race->second);
        }
    }
    SeriesImported();
    Remember("ImportCSVRaceFile", sv::Trimmed(w.text("FILENAME")));
    Remember("ImportCSVCreateNew", createNew ? "1" : "0");
    RememberCsvMap(s.map);
    return true;
}

std::string ResultMenu()
{
    return "-|RaceNo|-|Elapsed|Start|Finish|Code|Place|Laps|-|" + CompFieldMenu(false);
}

} // namespace

int WinImportCSVResults()
{
    CsvWizardState s;
    MappingWizard wizard;
    wizard.targets = ResultMenu();
    wizard.choose = [](CsvColumnMap& map, std::size_t entry, const std::string& item) { map[entry].to = item; };
    wizard.guess = Guess;
    wizard.enterAction = [](Window&) {};
    wizard.actionFinishes = [](Window&) { return true; };
    sv::Window w("WinImportCSVResults");
    while (const Event ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            OpenMappingWizard(w, "ImportCSVRaceFile");
            w.setChecked("CREATENEW", RememberedNumber("ImportCSVCreateNew", 1) == 1);
            continue;
        }
        if (MappingWizardEvent(w, s, wizard, ev)) {
            continue;
        }
        if (AsksToFinish(ev) && WizardPage(w) == kActionPage && Import(w, s)) {
            w.close(platform::ui::kCompleted);
        }
    }
    return w.response();
}

} // namespace km::exchange
