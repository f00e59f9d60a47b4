// "Import competitor list" (WinImportCSVCompetitors): every data line of a CSV file becomes a new
// competitor; helm and crew names may be put together from first-name and last-name columns.
// Optionally a line that matches a competitor already in the series is skipped, and the competitors
// added are listed on a fifth page.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "keelmark/exchange/csv_wizard.h"
#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/import_steps.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Window;

// The page listing the added competitors. It follows the Action page and is shown only after an
// import with matching.
constexpr int kNewPage = 5;

// The 9 characters are an eight-letter name and its hyphen: "HelmName-1" gives "HelmName-". The
// digit after it is left for JoinedName to read, and plain "HelmName" is too short to pass.
bool IsNamePart(std::string_view target, std::string_view name)
{
    return target.size() >= 9 && sv::SameText(target.substr(0, 9), std::string(name) + "-");
}

void ChooseTarget(CsvColumnMap& map, std::size_t entry, const std::string& item, Window& w)
{
    static constexpr std::pair<const char*, const char*> kParts[] = {{"HELMFIRSTNAME", "HelmName-1"},
                                                                     {"HELMLASTNAME", "HelmName-2"},
                                                                     {"CREWFIRSTNAME", "CrewName-1"},
                                                                     {"CREWLASTNAME", "CrewName-2"}};
    for (const auto& [menu, target] : kParts) {
        if (item == menu) {
            map[entry].to = target;
            if (IsNamePart(target, "HelmName")) {
                // No single column holds the helm's name any more.
                w.setChecked("MATCHHELMNAME", false);
                w.setEnabled("MATCHHELMNAME", false);
            }
            return;
        }
    }
    map[entry].to = item == "?????" ? std::string() : item;
}

// A hidden match group counts as no matching, whatever its tick says. The button caption, the
// import and the closing of the window all go by this answer.
bool Matching(const Window& w)
{
    return !w.hidden("MATCHGROUP") && w.checked("MERGECOMPETITORS");
}

void ShowMatchGroup(Window& w, bool show)
{
    w.setHidden("MATCHGROUP", !show);
    if (!show) {
        // The tick is removed along with the group, so that it does not come back ticked when the
        // group is shown again.
        w.setChecked("MERGECOMPETITORS", false);
    }
}

void SetNextCaption(Window& w)
{
    // Without matching the Action page is the last one; with matching the page of new competitors
    // still follows. This must be called whenever the answer of Matching may have changed.
    ShowWizardPage(w, kActionPage, !Matching(w));
}

void EnterAction(Window& w, const CsvColumnMap& map)
{
    std::vector<std::string> targets;
    for (const CsvMapEntry& entry : map) {
        // Checks the map afresh on entry, because name parts may have come into it by another way
        // than ChooseTarget.
        if (IsNamePart(entry.to, "HelmName")) {
            w.setChecked("MATCHHELMNAME", false);
            w.setEnabled("MATCHHELMNAME", false);
        }
        targets.push_back(entry.to);
    }
    // Read before setItems replaces the list, so that the earlier choice can be looked up among
    // the new entries.
    const std::string chosen = w.text("MATCHFIELD");
    w.setItems("MATCHFIELD", targets);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == chosen) {
            // List positions count from 1: a match at index 2 selects entry 3. If two columns have
            // the same target, the later one ends up selected.
            w.setValue("MATCHFIELD", static_cast<int>(i) + 1);
        }
    }
    SetNextCaption(w);
}

// The first column mapped to `target`, or -1.
long ColumnOf(const CsvColumnMap& map, std::string_view target)
{
    // A column holding part of a name is not found under "HelmName", as "HelmName-1" is a
    // different text; that is why such a map rules out the helm test.
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (sv::SameText(map[i].to, target)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

std::string WithoutTrailingBlanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
}

// The ticked tests and the columns they read, worked out once before the lines are gone through. A
// column of -1 means that the map has no such target.
struct MatchRules {
    bool sail = false;
    bool helm = false;
    bool custom = false;
    long helmColumn = -1;
    long sailColumn = -1;
    long natColumn = -1;
    long customColumn = -1;
    // The values the series holds in the custom field, gathered before the first line is added.
    std::set<std::string> customValues;
};

std::string ValueAt(const CsvLine& line, long column)
{
    // A missing column gives an empty text, so callers that must tell it from an empty cell look
    // at the column number first.
    return column < 0 ? std::string() : WithoutTrailingBlanks(line.field(static_cast<std::size_t>(column)));
}

// Whether the line stands for a competitor already in the series: every ticked test passes. The
// helm and sail-number tests must pass on one and the same competitor.
bool AlreadyInSeries(const CsvLine& line, const MatchRules& rules)
{
    // A ticked test whose column the map does not hold offers no value: it does not pass.
    if (rules.custom && (rules.customColumn < 0 || rules.customValues.count(ValueAt(line, rules.customColumn)) == 0)) {
        return false;
    }
    if (!rules.helm && !rules.sail) {
        return true;
    }
    // Checked before the search, since a missing column reads as empty text and would otherwise
    // equal a competitor whose field is blank.
    if ((rules.helm && rules.helmColumn < 0) || (rules.sail && rules.sailColumn < 0)) {
        return false;
    }
    const std::string helm = ValueAt(line, rules.helmColumn);
    const std::string sail = ValueAt(line, rules.sailColumn);
    const std::string nat = ValueAt(line, rules.natColumn);
    // The count is taken anew for each line, so the search also covers competitors added from
    // earlier lines of the same file.
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        const se::ComRecord& com = se::COMQ.at(c);
        const bool helmPasses = !rules.helm || WithoutTrailingBlanks(com.HELMNAME.str()) == helm;
        // The nationality counts only when a column is mapped to it. Line "1234" with "GBR" then
        // differs from competitor "1234" with "IRL"; without that column the two are the same
        // boat.
        const bool sailPasses = !rules.sail || (WithoutTrailingBlanks(com.SAILNO.str()) == sail &&
                                                (rules.natColumn < 0 || WithoutTrailingBlanks(com.NAT.str()) == nat));
        if (helmPasses && sailPasses) {
            return true;
        }
    }
    return false;
}

// Puts the parts in the right order whichever column comes first. With "Smith" present, part 1
// "Ann" goes in front; with "Ann" present, part 2 "Smith" goes behind; both give "Ann Smith". When
// nothing is present yet, the blank left over is at the end in the first case and at the start in
// the second, hence the two ways of trimming.
std::string JoinedName(const std::string& present, const std::string& target, const std::string& v)
{
    // Index 9 is the character after the hyphen: "1" marks the first name, anything else is
    // treated as the last name.
    if (target.size() >= 10 && target[9] == '1') {
        return WithoutTrailingBlanks(v + " " + present);
    }
    return sv::LeftJustify(WithoutTrailingBlanks(present) + " " + v);
}

// Works on the record the table holds as current, so the caller must have fetched the competitor
// before and must put it back afterwards. Name parts add to what earlier columns left in the
// field; a target that is no known field is passed over.
void FillCompetitor(const CsvLine& line, const CsvColumnMap& map)
{
    se::ComRecord& com = se::COMQ.rec;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::string& target = map[i].to;
        const std::string v(line.field(i));
        if (target == kIgnore) {
            continue;
        }
        if (IsNamePart(target, "HelmName")) {
            com.HELMNAME = JoinedName(com.HELMNAME.str(), target, v);
        } else if (IsNamePart(target, "CrewName")) {
            com.CREWNAME = JoinedName(com.CREWNAME.str(), target, v);
        } else if (const se::ComField* field = se::FindCompField(target); field != nullptr) {
            se::SetCompFieldText(com, *field, v);
        }
    }
}

// Both parts of a name lead to the one column of the joined name; other fields are shown with the
// heading they had in the CSV file.
void ShowImportedColumns(const CsvColumnMap& map)
{
    for (const CsvMapEntry& entry : map) {
        if (entry.to == kIgnore) {
            continue;
        }
        if (IsNamePart(entry.to, "HelmName")) {
            ShowFieldColumn("HelmName", "HelmName");
        } else if (IsNamePart(entry.to, "CrewName")) {
            ShowFieldColumn("CrewName", "CrewName");
        } else if (se::IsCompFieldKey(entry.to) != 0) {
            ShowFieldColumn(entry.to, entry.from);
        }
    }
}

// Finish (or Next with matching): false keeps the wizard on the Action page.
bool Import(Window& w, const CsvWizardState& s, std::vector<platform::ui::ListRow>& added)
{
    se::SER.serelapsedview = 1;
    const bool matching = Matching(w);
    MatchRules rules;
    if (matching) {
        rules.sail = w.checked("MATCHSAILNO");
        rules.helm = w.checked("MATCHHELMNAME");
        rules.custom = w.checked("MATCHCUSTOM");
        const std::string field = w.text("MATCHFIELD");
        // The custom test compares one column with one field, so an ignored column or half a name
        // cannot serve. The check comes before the file is read, and nothing has been added when
        // it fails.
        if (rules.custom && (field == kIgnore || IsNamePart(field, "HelmName") || IsNamePart(field, "CrewName"))) {
            sv::MyMessage(sv::Translate("Invalid Custom Match Field") + " " + field);
            return false;
        }
        rules.helmColumn = ColumnOf(s.map, "HelmName");
        rules.sailColumn = ColumnOf(s.map, "SailNo");
        rules.natColumn = ColumnOf(s.map, "Nat");
        rules.customColumn = ColumnOf(s.map, field);
        if (rules.custom) {
            sv::UQ values;
            // Collected into a set once, so that each line needs a lookup instead of a pass over
            // all competitors.
            se::CollectCompFieldValues(values, field);
            for (const sv::UQRecord& row : values.rows) {
                rules.customValues.insert(WithoutTrailingBlanks(row.STR));
            }
        }
    }
    std::vector<CsvLine> lines;
    // The file must be read before the tables are emptied below: if it cannot be, the series keeps
    // its competitors.
    if (!ReadCsvDataLines(w, s, lines)) {
        return false;
    }
    // Deleting and matching exclude each other, since ticking this box hides the match group; the
    // values gathered above are therefore never those of a series emptied here.
    if (w.checked("DELETESERIES")) {
        se::RESQ.free();
        se::COMQ.free();
        se::SeriesChanged = true;
    }
    if (!matching) {
        ShowImportedColumns(s.map);
    }
    for (const CsvLine& line : lines) {
        if (matching && AlreadyInSeries(line, rules)) {
            continue;
        }
        const std::int32_t com = se::AddCompetitor(0, false);
        // A competitor that could not be added or fetched costs this one line; the import goes on
        // with the next.
        if (com == 0 || !se::GetCompetitor(com)) {
            continue;
        }
        FillCompetitor(line, s.map);
        // Stores the filled record, and has to come before the next line makes another competitor
        // current.
        se::COMQ.put();
        if (matching) {
            // The label is taken while the new competitor is still current and its fields are
            // filled. Without matching there is no page to list it on.
            added.push_back({{se::CompetitorLabel()}});
        }
    }
    SeriesImported();
    // The choices are remembered only after an import that went through; each early return above
    // leaves the remembered ones as they were.
    Remember("ImportCSVCompFile", sv::Trimmed(w.text("FILENAME")));
    Remember("ImportCSVDeleteSeries", w.checked("DELETESERIES") ? "1" : "0");
    Remember("ImportCSVMergeComp", w.checked("MERGECOMPETITORS") ? "1" : "0");
    Remember("ImportCSVMatchSail", w.checked("MATCHSAILNO") ? "1" : "0");
    Remember("ImportCSVMatchHelm", w.checked("MATCHHELMNAME") ? "1" : "0");
    Remember("ImportCSVMatchCustom", w.checked("MATCHCUSTOM") ? "1" : "0");
    Remember("ImportCSVMatchField", w.text("MATCHFIELD"));
    RememberCsvMap(s.map);
    return true;
}

// By now the competitors are in the series, so Back and Cancel are taken away and closing is the
// one step left.
void ShowNewPage(Window& w, const std::vector<platform::ui::ListRow>& added)
{
    ShowWizardPage(w, kNewPage, true);
    w.setEnabled("BACK", false);
    w.setHidden("BACK", true);
    w.setHidden("CANCEL", true);
    w.setListRows("LIST1", added);
    w.setText("STRNEW", std::to_string(added.size()) + " " + sv::Translate("New Competitors"));
}

void Open(Window& w)
{
    OpenMappingWizard(w, "ImportCSVCompFile");
    w.setChecked("DELETESERIES", RememberedNumber("ImportCSVDeleteSeries", 0) == 1);
    w.setChecked("MERGECOMPETITORS", RememberedNumber("ImportCSVMergeComp", 0) == 1);
    w.setChecked("MATCHSAILNO", RememberedNumber("ImportCSVMatchSail", 0) == 1);
    w.setChecked("MATCHHELMNAME", RememberedNumber("ImportCSVMatchHelm", 0) == 1);
    w.setChecked("MATCHCUSTOM", RememberedNumber("ImportCSVMatchCustom", 0) == 1);
    // The remembered field goes in as the list's single entry, because the real entries depend on
    // the map. EnterAction reads it from here and selects it again if a column has that target.
    w.setItems("MATCHFIELD", {RememberedText("ImportCSVMatchField", "")});
    w.setValue("MATCHFIELD", 1);
    if (!SeriesHasFile()) {
        w.setHidden("DELETESERIES", true);
        ShowMatchGroup(w, false);
    } else {
        // Runs after the ticks are restored, as it depends on the delete box and may take back the
        // remembered matching tick.
        ShowMatchGroup(w, !w.checked("DELETESERIES"));
    }
}

} // namespace

int WinImportCSVCompetitors()
{
    CsvWizardState s;
    std::vector<platform::ui::ListRow> added;
    sv::Window w("WinImportCSVCompetitors");
    MappingWizard wizard;
    // The four name parts stand in front of the ordinary fields; their spelling must match the
    // menu names in ChooseTarget, which compares them exactly.
    wizard.targets = "HELMFIRSTNAME|HELMLASTNAME|CREWFIRSTNAME|CREWLASTNAME|" + CompFieldMenu(true);
    // The functions given to the shared wizard hold references to the window and the state, which
    // both last until this function returns.
    wizard.choose = [&w](CsvColumnMap& map, std::size_t entry, const std::string& item) {
        ChooseTarget(map, entry, item, w);
    };
    wizard.guess = [](const std::string& name) { return se::FindColumnByHeading(name); };
    wizard.enterAction = [&s](Window& win) { EnterAction(win, s.map); };
    // Tells the shared steps whether the Action page is the last one, by the same rule as the
    // button caption.
    wizard.actionFinishes = [](Window& win) { return !Matching(win); };
    while (const Event ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            Open(w);
            continue;
        }
        const int page = WizardPage(w);
        // Handled before the shared wizard sees the event, so on the last page nothing but Next or
        // Enter has an effect.
        if (page == kNewPage) {
            if ((ev.kind == EventKind::Accepted && ev.control == "NEXT") ||
                (ev.kind == EventKind::AlertKey && ev.key == platform::ui::Key::Enter)) {
                w.close(platform::ui::kCompleted);
            }
            continue;
        }
        // True means that the shared steps have dealt with the event; what remains is particular
        // to this import.
        if (MappingWizardEvent(w, s, wizard, ev)) {
            continue;
        }
        if (ev.kind == EventKind::Accepted && ev.control == "DELETESERIES") {
            // Ticking the box hides the match group and drops the matching tick, so the caption
            // must be set again after it.
            ShowMatchGroup(w, !w.checked("DELETESERIES"));
            w.setEnabled("MATCHHELMNAME", true);
            SetNextCaption(w);
            continue;
        }
        if (ev.kind == EventKind::Accepted && ev.control == "MERGECOMPETITORS") {
            SetNextCaption(w);
            continue;
        }
        // Import comes last in the condition, so it runs only for a finish on the Action page.
        // When it returns false the window stays there for another try.
        if (AsksToFinish(ev) && page == kActionPage && Import(w, s, added)) {
            if (Matching(w)) {
                ShowNewPage(w, added);
            } else {
                w.close(platform::ui::kCompleted);
            }
        }
    }
    return w.response();
}

} // namespace km::exchange
