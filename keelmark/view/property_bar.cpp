// The property bar: statistics, the series' properties, a summary of every scoring system and what
// the program runs with, as labelled rows that a double-click opens the matching editor for.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/ratings.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/scoring_system_commands.h"
#include "keelmark/view/series_commands.h"
#include "keelmark/view/setup_commands.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

inline constexpr std::size_t kPropertyWidth = 100;
// The widest (dialog units) the bar grows by itself to show its labels and values whole: a longer
// value is cut rather than crowd out the grid.
inline constexpr int kWidestFittedBar = 240;
inline constexpr int kHeadingStyle = 1;
inline constexpr int kHeadingBackground = 0xE5E5E5;

// What a double-click on a row opens.
inline constexpr std::int32_t kEditNothing = 0;
inline constexpr std::int32_t kEditSeriesProperties = 1;
inline constexpr std::int32_t kEditScoringSystems = 2;
inline constexpr std::int32_t kEditPrizes = 4;
inline constexpr std::int32_t kEditRacePoints = 5;
inline constexpr std::int32_t kEditSeriesPoints = 6;
inline constexpr std::int32_t kEditCodes = 7;
inline constexpr std::int32_t kEditRatings = 8;
inline constexpr std::int32_t kEditDateFormat = 9;
inline constexpr std::int32_t kEditScoringSystem = 11;

// The interface switches (uiProp numbers) that some summary rows depend on.
inline constexpr std::int32_t kUiSplitStarts = 2;
inline constexpr std::int32_t kUiQualProfile = 3;
inline constexpr std::int32_t kUiNonStdSeriesSum = 9;
inline constexpr std::int32_t kUiWindRatings = 10;
inline constexpr std::int32_t kUiHighPoint = 11;

std::string Cut(std::string_view text)
{
    return std::string(text.substr(0, kPropertyWidth));
}

int TreeLevel()
{
    return se::SER.serpropbartree != 0 ? 1 : 0;
}

// A row whose label is translated and whose value is its own tip.
PropertyRow& AddRow(SeriesWindow& sw, std::string_view label, std::string_view tip, std::string_view value,
                    std::int32_t editFunc, std::int32_t scrHandle = 0)
{
    PropertyRow row;
    row.PROP = Cut(sv::Translate(label));
    row.PROPTIP = Cut(sv::Translate(tip));
    row.VALUE = Cut(value);
    row.VALUETIP = row.VALUE;
    row.EDITFUNC = editFunc;
    row.SCRHANDLE = scrHandle;
    row.TREE = 2 * TreeLevel();
    sw.PQ.push_back(std::move(row));
    return sw.PQ.back();
}

// A heading row; its tip is its label unless given.
PropertyRow& AddHeading(SeriesWindow& sw, std::string_view label, std::string_view value, std::int32_t editFunc,
                        std::int32_t scrHandle = 0, std::string_view tip = {})
{
    PropertyRow& row = AddRow(sw, label, tip.empty() ? label : tip, value, editFunc, scrHandle);
    row.PROPSTYLE = kHeadingStyle;
    row.VALUESTYLE = kHeadingStyle;
    row.TREE = TreeLevel();
    return row;
}

std::string Count(long n)
{
    return std::to_string(n);
}

void AddStatistics(SeriesWindow& sw)
{
    long included = 0;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        included += se::COMQ.at(i).EXCLUDE == 0 ? 1 : 0;
    }
    AddHeading(sw, "Statistics", "", kEditNothing, 0, "Double left-click on any line to start appropriate editor");
    AddRow(sw, "Entries", "Total number of competitors included and excluded in the series", Count(se::COMQ.records()),
           kEditNothing);
    AddRow(sw, "Included", "Number of competitors included in the series", Count(included), kEditNothing);
    AddRow(sw, "Excluded", "Number of competitors excluded from the series", Count(se::COMQ.records() - included),
           kEditNothing);
    AddRow(sw, "Races", "Number of races in the series", Count(se::RACQ.records()), kEditNothing);
    if (se::uiProp(1) != 0) { // MULTIPLESS
        AddRow(sw, "Scoring systems", "Number of scoring systems that can be applied",
               Count(se::CountTopScoringSystems()), kEditScoringSystems);
    }
    AddRow(sw, "Prizes", "Number of special prizes", Count(se::SERPRIZEQ.records()), kEditPrizes);
    // The first code format is the default one, not a code's own.
    AddRow(sw, "Code formats", "Number of code formats", Count(std::max(0L, sv::CODEFORMATQ.records() - 1)),
           kEditNothing);
}

void AddSeriesProperties(SeriesWindow& sw)
{
    AddHeading(sw, "Series properties", "", kEditSeriesProperties);
    AddRow(sw, "Event", "Event", sv::Clip(se::SER.serevent), kEditSeriesProperties);
    AddRow(sw, "Venue", "Venue", sv::Clip(se::SER.servenue), kEditSeriesProperties);
    AddRow(sw, "Date format", "Date format when used in start/finish times", sv::Clip(se::SER.serdatespec),
           kEditDateFormat);
}

// Every top-level system with its own summary, then each of its fleet systems with what it changes.
void AddScoringSystems(SeriesWindow& sw)
{
    sv::UQ tops;
    se::ListTopScoringSystems(tops);
    for (const sv::UQRecord& top : tops.rows) {
        if (!se::SelectScoringSystem(top.INT)) {
            continue;
        }
        AddHeading(sw, "Scoring system", sv::Clip(se::SCRQ.rec.NAME), kEditScoringSystem, top.INT);
        if (!sv::IsBlank(se::SCRQ.rec.FIELD)) {
            AddRow(sw, "Scored by", "The field that this scoring system has last scored by",
                   sv::Clip(se::SCRQ.rec.FIELD), kEditScoringSystem, top.INT);
        }
        AddScoringSystemProperties(sw);
        sv::UQ fleets;
        se::ListFleetScoringSystems(fleets, top.INT);
        for (const sv::UQRecord& fleet : fleets.rows) {
            if (!se::SelectScoringSystem(fleet.INT)) {
                continue;
            }
            const std::string label = " " + sv::Translate("+ When");
            AddHeading(sw, label, sv::Clip(se::SCRQ.rec.FIELD) + " = " + sv::Clip(se::SCRQ.rec.VALUE),
                       kEditScoringSystem, fleet.INT);
            AddScoringSystemProperties(sw);
        }
    }
    se::SelectTopScoringSystem();
}

void AddAbout(SeriesWindow& sw)
{
    AddHeading(sw, "About", "", kEditNothing);
    AddRow(sw, "Series version", "Series version", sv::Clip(se::SER.serversion), kEditNothing);
    AddRow(sw, "Program version", "Program version", se::kProgramVersion, kEditNothing);
    AddRow(sw, "Locale entries", "Locale entries", Count(static_cast<long>(sv::LOCALEQ.records())), kEditNothing);
    AddRow(sw, "Rating values", "Rating values", Count(km::scoring::RATLIBQ.records()), kEditNothing);
}

// ---- One scoring system's summary ------------------------------------------------------------------

using ScrText = std::string (*)(const se::ScrRecord&);

// One summary row: shown for a top system always, for a fleet system only where the fleet has a
// value of its own (its follow flag is 0), and only while its interface switch (when it has one) is on.
struct SummaryRow {
    std::string_view label;
    std::string_view tip;
    ScrText value;
    std::int32_t se::ScrRecord::*follow;
    std::int32_t uiSwitch; // 0: always shown
    std::int32_t editFunc;
    ScrText valueTip = nullptr; // null: the value is its own tip
    bool translateLabel = true;
};

template <auto Field> std::string TextOf(const se::ScrRecord& s)
{
    return sv::Clip(s.*Field);
}

std::string CodesOf(const se::ScrRecord& s)
{
    return std::to_string(se::CountCodes(s.HANDLE));
}

// A points system given by a formula or a list shows that in its tip.
std::string PointsSystemTip(const se::ScrRecord& s)
{
    const std::string system = sv::Clip(s.POINTSSYSTEM);
    const bool highPoint = se::uiProp(kUiHighPoint) != 0;
    if (sv::SameText(system, "custom")) {
        return "Expr=" + sv::Clip(s.CUSTOMPOINTS);
    }
    if (highPoint && sv::SameText(system, "custom high point")) {
        return "Expr=" + sv::Clip(s.CUSTOMHIGHPOINTS);
    }
    if (sv::SameText(system, "low point formula")) {
        return "Expr=" + sv::Clip(s.LOWPOINTFORMULA);
    }
    if (highPoint && sv::SameText(system, "high point formula")) {
        return "Expr=" + sv::Clip(s.HIGHPOINTFORMULA);
    }
    return system;
}

std::string WindIndexingTip(const se::ScrRecord& s)
{
    return sv::IsYes(s.RATINGMODE) ? sv::Translate("Wind indexes=") + sv::Clip(s.WINDSTRENGTHS)
                                   : sv::Clip(s.RATINGMODE);
}

const SummaryRow kSummaryRows[] = {
    {"Points system", "Points system", TextOf<&se::ScrRecord::POINTSSYSTEM>, &se::ScrRecord::FOLLOWPOINTSSYSTEM, 0,
     kEditRacePoints, PointsSystemTip},
    {"Codes", "Number of codes defined", CodesOf, &se::ScrRecord::FOLLOWCODES, 0, kEditCodes},
    {"Tied races", "Ties race resolution", TextOf<&se::ScrRecord::RACETIES>, &se::ScrRecord::FOLLOWRACETIES, 0,
     kEditRacePoints},
    {"Split starts", "Allow multiple firsts, seconds etc in a scored group when scoring across more than one start",
     TextOf<&se::ScrRecord::FLIGHTS>, &se::ScrRecord::FOLLOWFLIGHTS, kUiSplitStarts, kEditRacePoints},
    {"Points rounding", "Number of decimal places that points are rounded to", TextOf<&se::ScrRecord::POINTSPLACES>,
     &se::ScrRecord::FOLLOWPOINTSPLACES, 0, kEditRacePoints},
    {"8.1 tie breaking", "Is Appendix A 8.1 tie breaking enabled?", TextOf<&se::ScrRecord::TIE1>,
     &se::ScrRecord::FOLLOWSERIESTIES, 0, kEditSeriesPoints},
    {"8.2 tie breaking", "Is Appendix A 8.2 tie breaking enabled?", TextOf<&se::ScrRecord::TIE2>,
     &se::ScrRecord::FOLLOWSERIESTIES, 0, kEditSeriesPoints},
    {"Series points", "Final series points calculation method", TextOf<&se::ScrRecord::POINTSACCUMULATION>,
     &se::ScrRecord::FOLLOWOVERALLPOINTS, kUiNonStdSeriesSum, kEditSeriesPoints},
    {"Discard profile", "Discard profile", TextOf<&se::ScrRecord::DISCARDLIST>, &se::ScrRecord::FOLLOWDISCARDS, 0,
     kEditSeriesPoints},
    {"Qualification profile", "Qualification profile", TextOf<&se::ScrRecord::QUALPROFILE>,
     &se::ScrRecord::FOLLOWQUALIFICATION, kUiQualProfile, kEditSeriesPoints, nullptr, false},
    {"Wind indexing", "Wind indexed rating valued enabled?", TextOf<&se::ScrRecord::RATINGMODE>,
     &se::ScrRecord::FOLLOWCOEFFICIENTS, kUiWindRatings, kEditRatings, WindIndexingTip},
    {"Rating system", "Rating system", TextOf<&se::ScrRecord::RATINGSYSTEM>, &se::ScrRecord::FOLLOWRATINGSYSTEM, 0,
     kEditRatings},
};

// The labels' column and the values' column; the list gives the last column whatever room the bar
// has beside the first.
void ShowPropertyColumns(SeriesWindow& sw, const std::vector<int>& columns)
{
    const std::string format = std::to_string(columns[0]) + "L(2)|_" + (TreeLevel() != 0 ? "T" : "") + "Y~~@s100@" +
                               std::to_string(columns[1]) + "L(2)|_Y~~@s100@";
    if (format != sw.shownPropertyFormat) {
        sw.window->setListFormat("PQ", format);
        sw.window->setListStyle("PQ", kHeadingStyle, platform::ui::ListStyle{-1, kHeadingBackground});
        sw.shownPropertyFormat = format;
    }
}

// The rows are measured in the fonts they are drawn in (the headings in their own), so the columns
// take their widths once the rows are in; until then they keep the last ones, halves of the bar at
// first.
void ShowPropertyBar(SeriesWindow& sw)
{
    platform::ui::Window& w = *sw.window;
    if (sw.propertyColumns.size() != 2) {
        const int half = std::max(1, se::SER.serpropbarwidth / 2);
        sw.propertyColumns = {half, half};
    }
    ShowPropertyColumns(sw, sw.propertyColumns);
    std::vector<platform::ui::ListRow> rows;
    rows.reserve(sw.PQ.size());
    for (const PropertyRow& p : sw.PQ) {
        rows.push_back({{p.PROP, p.VALUE}, std::max(1, static_cast<int>(p.TREE)), p.PROPSTYLE});
    }
    w.setListRows("PQ", rows);
    const std::vector<int> needs{std::max(1, w.listTextWidth("PQ", 1)), std::max(1, w.listTextWidth("PQ", 2))};
    sw.propertyBarFit = std::min(kWidestFittedBar, w.listControlWidth("PQ", needs));
    sw.propertyColumns = needs;
    ShowPropertyColumns(sw, sw.propertyColumns);
}

} // namespace

int AddScoringSystemProperties(SeriesWindow& sw)
{
    const se::ScrRecord& s = se::SCRQ.rec;
    const bool fleet = s.PARENT != 0;
    for (const SummaryRow& r : kSummaryRows) {
        if ((fleet && s.*r.follow != 0) || (r.uiSwitch != 0 && se::uiProp(r.uiSwitch) == 0)) {
            continue;
        }
        PropertyRow& row = AddRow(sw, r.label, r.tip, r.value(s), r.editFunc, s.HANDLE);
        if (!r.translateLabel) {
            row.PROP = Cut(r.label);
        }
        if (r.valueTip != nullptr) {
            row.VALUETIP = Cut(r.valueTip(s));
        }
    }
    return 0;
}

int PropertyBarDoubleClicked(SeriesWindow& sw)
{
    const int row = sw.window != nullptr ? sw.window->selected("PQ") : 0;
    if (row < 1 || row > static_cast<int>(sw.PQ.size())) {
        return 0;
    }
    const PropertyRow& p = sw.PQ[static_cast<std::size_t>(row - 1)];
    // Rows without an editor (the statistics, the about rows) do nothing.
    if (!EditScoringSystemProperty(sw, p)) {
        EditSetupProperty(sw, p.EDITFUNC);
    }
    return 0;
}

int FillPropertyBar(SeriesWindow& sw)
{
    if (se::SER.serhidepropbar != 0) {
        return 0;
    }
    sw.PQ.clear();
    AddStatistics(sw);
    AddSeriesProperties(sw);
    AddScoringSystems(sw);
    AddAbout(sw);
    if (sw.window != nullptr) {
        ShowPropertyBar(sw);
    }
    return 0;
}

} // namespace km::view
