/*
 * Builds new scoring systems and fills in their standard codes. A system is one SCRQ record and
 * its codes are separate records joined to it by handle, so the two functions that add a system
 * prepare the current SCRQ record, give it a fresh handle, store it, and only then write codes
 * under that handle. SetCodes draws on two constant tables: the standard codes, and the methods
 * that differ between configurations. CopySystemCodes serves systems made from a template.
 * StandardCodeDescription has its own prefix tables and touches no series data.
 */
#include "keelmark/series/default_system.h"

#include <array>

#include "keelmark/series/tables.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::series {

namespace sv = km::services;

namespace {

// One standard code. Methods marked kByConfiguration take the configuration's method and value.
struct StandardCode {
    std::string_view code;
    std::string_view desc;
    std::string_view method;
    // With the method "Score like" this names another code, and one may lead to the next: DNE
    // names DSQ, which names DNF in configurations 0 to 2.
    std::string_view value;
    std::string_view discardable;
    std::string_view cameToStartArea;
    std::string_view started;
    std::string_view finished;
    std::string_view penalty;
};

// SetCodes replaces this mark before storing a code. It has branches for DNC and DNF and treats
// any other marked code as DSQ, so marking a further code needs a branch there too.
constexpr std::string_view kByConfiguration = "\x01";

// The seventeen codes, in the order they are added.
constexpr std::array<StandardCode, 17> kStandardCodes{{
    {"DNC", "Did not come to the starting area", kByConfiguration, kByConfiguration, "Yes", "No", "No", "No", "No"},
    {"DNF", "Started but did not finish", kByConfiguration, kByConfiguration, "Yes", "Yes", "Yes", "No", "No"},
    {"DNS", "Came to the start area but did not start", "Score like", "DNF", "Yes", "Yes", "No", "No", "No"},
    {"OCS", "On course side at start or broke rule 30.1", "Score like", "DNF", "Yes", "Yes", "No", "No", "No"},
    {"BFD", "Black flag disqualification under rule 30.4", "Score like", "DNF", "Yes", "Yes", "No", "No", "No"},
    {"UFD", "U flag disqualification under rule 30.3", "Score like", "DNF", "Yes", "Yes", "No", "No", "No"},
    {"RET", "Retired", "Score like", "DNF", "Yes", "Yes", "Yes", "No", "No"},
    {"RDGa", "Redress - average points for all races except the race in question", "Average (all)", "", "Yes", "Yes",
     "Yes", "Yes", "Yes"},
    {"RDGb", "Redress - average points for all races preceeding the race in question", "Average (before)", "", "Yes",
     "Yes", "Yes", "Yes", "Yes"},
    {"RDG", "Redress - points set by protest hearing", "Set points by hand", "", "Yes", "Yes", "Yes", "Yes", "Yes"},
    {"DSQ", "Disqualification", kByConfiguration, kByConfiguration, "Yes", "Yes", "Yes", "Yes", "No"},
    {"DNE", "Disqualification (other then DGM) not excludable under rule 88.3(b)", "Score like", "DSQ", "No", "Yes",
     "Yes", "Yes", "No"},
    {"DGM", "Disqualification not excludable under rule 69.1(b)(2)", "Score like", "DSQ", "No", "Yes", "Yes", "Yes",
     "No"},
    {"ZFP", "20% penalty under rule 30.2", "Percentage penalty DNF", "20", "Yes", "Yes", "Yes", "Yes", "Yes"},
    {"SCP", "Scoring penalty under rule 44.3", "Percentage penalty DNF", "20", "Yes", "Yes", "Yes", "Yes", "Yes"},
    {"DPI1", "1 point discretionary penalty", "Fixed penalty", "1", "Yes", "Yes", "Yes", "Yes", "Yes"},
    {"OOD", "Race officer duty points scored as RDGa", "Average (all)", "", "Yes", "No", "Yes", "Yes", "No"},
}};

// Method and value of DNC, DNF and DSQ in each configuration.
struct Configuration {
    std::string_view name;
    std::string_view dncMethod, dncValue;
    std::string_view dnfMethod, dnfValue;
    std::string_view dsqMethod, dsqValue;
};

// The index is the configuration number, so the rows must stay in the order of CodeConfiguration;
// a row inserted in the middle would give the later numbers other methods.
constexpr std::array<Configuration, 4> kConfigurations{{
    {"WS Appendix A championship or short series", "Boats in series +", "1", "Boats in series +", "1", "Score like",
     "DNF"},
    {"WS Appendix A long series", "Boats in series +", "1", "Boats in race +", "1", "Score like", "DNF"},
    {"Flights", "Max boats in start +", "1", "Max boats in start +", "1", "Score like", "DNF"},
    {"Typical high point system", "Fixed points of", "0", "Starters +", "0", "Fixed points of", "0"},
}};

// The prefix must be in capitals and exactly as long as the part of the code its table is compared
// with, since the test is for equality.
struct Description {
    std::string_view prefix;
    std::string_view text;
};

// Compared with the upper-cased code's first four, then first three characters.
constexpr std::array<Description, 2> kFourLetterDescriptions{{
    {"RDGA", "Redress - average points for all races except the race in question"},
    {"RDGB", "Redress - average points for all races preceeding the race in question"},
}};
// The DPI row covers DPI1, DPI2 and so on, so its text names no number of points, unlike the one
// in kStandardCodes.
constexpr std::array<Description, 15> kDescriptions{{
    {"DNC", "Did not come to the starting area"},
    {"DNF", "Started but did not finish"},
    {"DNS", "Came to the start area but did not start"},
    {"DPI", "Discretionary penalty imposed"},
    {"OCS", "On course side at start or broke rule 30.1"},
    {"BFD", "Black flag disqualification under rule 30.4"},
    {"UFD", "U flag disqualification under rule 30.3"},
    {"RDG", "Redress - points set by protest hearing"},
    {"RET", "Retired"},
    {"DSQ", "Disqualification"},
    {"DNE", "Disqualification (other then DGM) not excludable under rule 88.3(b)"},
    {"DGM", "Disqualification not excludable under rule 69.1(b)(2)"},
    {"ZFP", "20% penalty under rule 30.2"},
    {"SCP", "Scoring penalty under rule 44.3"},
    {"OOD", "Race officer duty points usually scored as RDGa"},
}};

// Shows the message and returns; the callers then carry on with the null handle they have
// reported.
void ReportCall(std::string_view message)
{
    sv::MyMessage(sv::Translate(message));
}

} // namespace

std::string_view CodeConfigurationName(int configuration)
{
    // The number is checked while still signed: cast first, -1 would become a huge index.
    if (configuration < 0 || configuration >= static_cast<int>(kConfigurations.size())) {
        return {};
    }
    return kConfigurations[static_cast<std::size_t>(configuration)].name;
}

// Sets fields one by one without clearing the record, so HANDLE, PARENT, NAME and the FOLLOW flags
// keep what they held. NewScoringSystem therefore clears the record first.
void SetDefaultScoringSystem()
{
    ScrRecord& r = SCRQ.rec;
    r.DISCARDLIST = "0,0,1,1,1,1,1,1,2";
    r.QUALPROFILE = "";
    r.RATINGSYSTEM = "None";
    r.POINTSSYSTEM = "Low point";
    r.RACETIES = "Averaged";
    r.POINTSACCUMULATION = "Sum";
    r.POINTSPLACES = "1";
    r.LOWWEIGHT = "Yes";
    r.FLIGHTS = "No";
    r.RATINGMODE = "No";
    r.UPDATERATINGS = "No";
    r.INCLUDEDISCARDS = "No";
    r.TIE0 = "No";
    r.TIE1 = "Yes";
    r.TIE2 = "Yes";
    r.TIE2BACK = "No";
    r.TIE2STARTS = "No";
    r.TIEFINALS = "No";
    r.WINDSTRENGTHS = "0-1,2-3,4,5-9";
    r.EXPR = "";
    r.EXPR2 = "";
    r.EXPR3 = "";
    r.CUSTOMPOINTS = "";
    r.RATSYSA = "";
    r.RATSYSB = "";
    r.CUSTOMHIGHPOINTS = "";
    r.HIGHPOINTFORMULA = "";
    r.LOWPOINTFORMULA = "";
    r.WINDINDEXEDA = "";
    r.WINDINDEXEDB = "";
    r.NOTES = "";
    r.MEDAL = "No";
    r.MEDALMAX = "10";
    // Counts the races present at this moment; adding races later does not change the stored text
    // by itself.
    r.MEDALRACE = std::to_string(km::series::RACQ.records());
    r.MEDALYESNOTDISCARDABLE = "Yes";
    r.MEDALYESMULTIPLY = "Yes";
    r.MEDALYESTIE = "Yes";
    r.MEDALNONOTDISCARDABLE = "Yes";
    r.MEDALNOMULTIPLY = "Yes";
    r.MEDALNOTIE = "Yes";
    r.FINALS = "No";
    // What a load fills into a system saved without them: a default system saved and opened again
    // is the same system, and a second save writes the same file.
    r.FINALSFIRST = "9";
    r.FINALSSTICKYQ = "No";
    r.BACKCALCPERCENT = 0;
}

// The template is loaded into the current record, which becomes the new system by changing its
// name, handle and parent; its other settings carry over.
std::int32_t NewScoringSystem(std::int32_t templateHandle)
{
    km::series::SeriesChanged = true;
    const long count = SCRQ.records();
    bool fromTemplate = false;
    if (templateHandle != 0 && SelectScoringSystem(templateHandle)) {
        fromTemplate = true;
        SCRQ.rec.NAME = "Copy of " + SCRQ.rec.NAME;
    } else {
        // Without a template, or when the template has gone: a default system.
        SCRQ.clearRecord();
        // The count was taken before the add and includes fleet systems: with two records present
        // the name is "Appendix A 3".
        SCRQ.rec.NAME = count == 0 ? std::string("Appendix A") : "Appendix A " + std::to_string(count + 1);
        SetDefaultScoringSystem();
    }
    const std::int32_t handle = km::series::NextId();
    SCRQ.rec.HANDLE = handle;
    // A fleet system can be the template too; clearing the parent makes its copy top-level.
    SCRQ.rec.PARENT = 0;
    SCRQ.add(ScrHandleKey());
    // Codes are keyed by system handle, so they can be written only once the new handle is known.
    if (fromTemplate) {
        CopySystemCodes(templateHandle, handle);
    } else {
        SetCodes(handle, SCRCODEQ, kCodesShortSeries);
    }
    return handle;
}

// Null handles are reported but do not stop the add. The follow flags set here only mark sections;
// the parent's values arrive when InheritFleetSettings runs.
std::int32_t NewFleetScoringSystem(std::int32_t templateHandle, std::int32_t parent)
{
    if (parent == 0) {
        ReportCall("Please report: Null parent for new FV");
    }
    if (templateHandle == 0) {
        ReportCall("Please report: Null template for new FV");
    }
    km::series::SeriesChanged = true;
    if (!SelectScoringSystem(templateHandle)) {
        // No such template: start from a cleared record, which the flags below make follow its parent.
        SCRQ.clearRecord();
    }
    ScrRecord& r = SCRQ.rec;
    // This reads the template's parent, so it must come before the new parent is stored below. A
    // template that is itself a fleet system keeps its own mix of followed and overridden
    // sections.
    if (r.PARENT == 0) {
        r.FOLLOWCODES = 1;
        r.FOLLOWRATINGSYSTEM = 1;
        r.FOLLOWRATINGMODE = 1;
        r.FOLLOWPOINTSSYSTEM = 1;
        r.FOLLOWCOEFFICIENTS = 1;
        r.FOLLOWCUSTOMEXPRS = 1;
        r.FOLLOWSERIESTIES = 1;
        r.FOLLOWOVERALLPOINTS = 1;
        r.FOLLOWDISCARDS = 1;
        r.FOLLOWRACETIES = 1;
        r.FOLLOWFLIGHTS = 1;
        r.FOLLOWPOINTSPLACES = 1;
        r.FOLLOWQUALIFICATION = 1;
        r.FOLLOWCHAMP = 1;
        r.FOLLOWMEDAL = 1;
    }
    const std::int32_t handle = km::series::NextId();
    r.HANDLE = handle;
    r.PARENT = parent;
    if (sv::IsBlank(r.FIELD)) {
        r.FIELD = "Fleet";
    }
    if (sv::IsBlank(r.VALUE)) {
        r.VALUE = "Edit me";
    }
    SCRQ.add(ScrHandleKey());
    // A system that follows its parent's codes gets them from ApplyFollowFlags; only one with
    // codes of its own needs the template's.
    if (SCRQ.rec.FOLLOWCODES == 0) {
        CopySystemCodes(templateHandle, handle);
    }
    return handle;
}

// Gathers the codes in a separate list, so the source has been read before the target changes.
void CopySystemCodes(std::int32_t source, std::int32_t target)
{
    ScrCodeList codes;
    GetSystemCodes(source, codes);
    AddCodesToSystem(codes, target);
}

void SetCodes(std::int32_t handle, ScrCodeList& target, int configuration)
{
    if (handle == 0) {
        ReportCall("Please report: null handle for SetCodes()");
    }
    DeleteSystemCodes(handle, target);
    const bool known = configuration >= 0 && configuration < static_cast<int>(kConfigurations.size());
    const Configuration none{};
    // c refers to a table row or to none without copying, so none must live as long as the loop.
    // Its empty texts leave the three methods blank for an unknown number.
    const Configuration& c = known ? kConfigurations[static_cast<std::size_t>(configuration)] : none;
    // The loop uses the list's current record as its work area, so the caller's record is kept
    // here and put back at the end.
    const ScrCodeRecord current = target.rec;
    for (const StandardCode& s : kStandardCodes) {
        target.clearRecord();
        ScrCodeRecord& r = target.rec;
        r.CODE = s.code;
        r.DESC = s.desc;
        r.METHOD = s.method;
        r.VALUE = s.value;
        // In configuration 1, for example, DNF gets "Boats in race +" with 1, DNC "Boats in series
        // +" with 1, and DSQ "Score like" with DNF.
        if (s.method == kByConfiguration) {
            if (s.code == "DNC") {
                r.METHOD = c.dncMethod;
                r.VALUE = c.dncValue;
            } else if (s.code == "DNF") {
                r.METHOD = c.dnfMethod;
                r.VALUE = c.dnfValue;
            } else {
                r.METHOD = c.dsqMethod;
                r.VALUE = c.dsqValue;
            }
        }
        r.DISCARDABLE = s.discardable;
        r.CAMETOSTARTAREA = s.cameToStartArea;
        r.STARTED = s.started;
        r.FINISHED = s.finished;
        r.PENALTY = s.penalty;
        r.HANDLE = handle;
        AddCodeInKeyOrder(target);
    }
    target.rec = current;
}

// Matches in capitals and by prefix, so "dnf" and "DNF2" both give the DNF text. An empty code or
// one shorter than three characters matches nothing.
std::string StandardCodeDescription(std::string_view code)
{
    const std::string upper = sv::Upper(code);
    const std::string_view u(upper);
    // The longer prefixes must be tried first: "RDGa" also begins with "RDG" and would otherwise
    // get the protest hearing text.
    for (const Description& d : kFourLetterDescriptions) {
        if (u.substr(0, 4) == d.prefix) {
            return std::string(d.text);
        }
    }
    for (const Description& d : kDescriptions) {
        if (u.substr(0, 3) == d.prefix) {
            return std::string(d.text);
        }
    }
    return {};
}

} // namespace km::series
