/*
 * Finds the routine behind a menu item or toolbar control by looking its use name up in one
 * constant table. Since a table entry is a plain function pointer that takes only the window's
 * data, commands that need a further fixed argument, such as a view mode, a recent-file slot or an
 * export kind, are stamped out as template instances, one function per value. Other entries point
 * straight at routines declared in the command headers, and several controls can share one
 * routine. ClearFilter is offered to those routines too, and is wrapped around a command where its
 * table entry says so.
 */
#include "keelmark/view/series_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "keelmark/editing/global_options.h"
#include "keelmark/view/cell_commands.h"
#include "keelmark/view/cell_editing.h"
#include "keelmark/view/competitor_commands.h"
#include "keelmark/view/competitor_tools_commands.h"
#include "keelmark/view/help_commands.h"
#include "keelmark/view/import_commands.h"
#include "keelmark/view/plugin_commands.h"
#include "keelmark/view/race_commands.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/result_commands.h"
#include "keelmark/view/sail_number_commands.h"
#include "keelmark/view/score_commands.h"
#include "keelmark/view/scoring_system_commands.h"
#include "keelmark/view/series_file_commands.h"
#include "keelmark/view/series_view.h"
#include "keelmark/view/setup_commands.h"
#include "keelmark/view/update_commands.h"
#include "keelmark/view/view_commands.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

// ---- Shapes shared by many commands

template <CommandRoutine Routine> int FilterClearedThen(SeriesWindow& sw)
{
    // The filter goes first, so the routine and any refresh it makes already work without it. The
    // wrapper has the signature of a CommandRoutine itself, which lets it take another template
    // instance, as in FilterClearedThen<SaveAsExport<ExportKind::Xml>>.
    ClearFilter(sw);
    return Routine(sw);
}

// The mode is a template argument because a CommandRoutine has no room for a second parameter: the
// entry "E7" holds ViewMode<7>, which calls ChooseViewMode(sw, 7).
template <std::int32_t Mode> int ViewMode(SeriesWindow& sw)
{
    return ChooseViewMode(sw, Mode);
}

// Recent-series menu items 1-10.
template <int Slot> int OpenRecent(SeriesWindow& sw)
{
    // Slots count from 1 while the use names count from 0, so FILEOPEN0 opens slot 1 and FILEOPEN9
    // slot 10. OpenRecentSlot does nothing for a slot whose menu text is blank.
    return OpenRecentSlot(sw, Slot);
}

// The export kind is fixed per menu item: FILEEXPORTITEM77 saves as Xml and FILESAVEASJSONFILE as
// Json.
template <ExportKind Kind> int SaveAsExport(SeriesWindow& sw)
{
    return SaveSeriesAsExport(sw, Kind);
}

// ---- Commands of their own

int NewSeriesFromStandardProForma(SeriesWindow& sw)
{
    // True starts the file dialog in the "New" folder under the program's folder, and the folder
    // picked from is not remembered.
    return NewSeriesFromProFormaDialog(sw, true);
}

// False starts the dialog in the folder remembered under "New", and a pick there updates that
// folder for the next time.
int NewSeriesFromOwnProForma(SeriesWindow& sw)
{
    return NewSeriesFromProFormaDialog(sw, false);
}

// Exit: the window closes as from its close box, so the save question comes first.
int ExitCommand(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        // The command still returns 0, so ending is left to the window's own close handling and is
        // not requested a second time through the return value.
        sw.window->close();
    }
    return 0;
}

// Global options from the menu or the toolbar: the options may change the publishing templates'
// folders and which bars the window shows.
int GlobalOptionsCommand(SeriesWindow& sw)
{
    km::editing::GlobalOptions(0);
    // The menu, the layout and the view are rebuilt however the options window was left. The
    // layout comes before the refresh, so the rows are shown in areas that already have their new
    // places.
    BuildPublishMenu(sw);
    LayoutView(sw);
    return RefreshView(sw);
}

// The toolbar's hide check buttons.
template <const char* Check> int HideCheck(SeriesWindow& sw)
{
    return HideCheckChanged(sw, Check);
}
// These names are arrays at namespace scope because a string literal cannot be a template
// argument, while the address of an object with static storage can. Each text repeats the use name
// of its check button and is what HideCheckChanged receives.
constexpr char kHideUnsailed[] = "HIDEUNSAILED";
constexpr char kHideExcluded[] = "HIDEEXCLUDED";
constexpr char kHidePropBar[] = "HIDEPROPBAR";
constexpr char kHideDiscards[] = "HIDEDISCARDS";

// One table row. `use` views a string literal, so it stays valid for the whole run, and `run` is
// filled in for each entry, which lets a null pointer stand for "not found" in FindCommand. The
// array deduces its length from the entries, so a new command needs only its own row.
struct Command {
    std::string_view use;
    CommandRoutine run;
};

// Every menu item and toolbar control that runs a command.
constexpr std::array kCommands{
    // File menu
    Command{"FILENEWSERIES1", FilterClearedThen<StartNewSeries>},
    Command{"FILENEWSERIES2", FilterClearedThen<NewSeriesFromStandardProForma>},
    Command{"FILENEWSERIES3", FilterClearedThen<NewSeriesFromOwnProForma>},
    Command{"FILEOPEN", FilterClearedThen<OpenSeriesDialog>},
    Command{"FILEPICK", FilterClearedThen<OpenRecentSeriesCommand>},
    Command{"FILECLOSE", FilterClearedThen<CloseSeries>},
    Command{"FILESAVE", FilterClearedThen<SaveSeriesCommand>},
    Command{"FILESAVEAS", FilterClearedThen<SaveSeriesAs>},
    Command{"FILEOPEN0", OpenRecent<1>},
    Command{"FILEOPEN1", OpenRecent<2>},
    Command{"FILEOPEN2", OpenRecent<3>},
    Command{"FILEOPEN3", OpenRecent<4>},
    Command{"FILEOPEN4", OpenRecent<5>},
    Command{"FILEOPEN5", OpenRecent<6>},
    Command{"FILEOPEN6", OpenRecent<7>},
    Command{"FILEOPEN7", OpenRecent<8>},
    Command{"FILEOPEN8", OpenRecent<9>},
    Command{"FILEOPEN9", OpenRecent<10>},
    Command{"FILEEXPORTITEM77", FilterClearedThen<SaveAsExport<ExportKind::Xml>>},
    Command{"FILESAVEASJSONFILE", FilterClearedThen<SaveAsExport<ExportKind::Json>>},
    Command{"FILEMERGE", MergeSeriesCommand},
    Command{"FILEEXPORT", ExportToClipboardCommand},
    Command{"FILEIMPORTCOMPBLW", ImportCompetitorsFromSeriesCommand},
    Command{"CSVSERIES", ImportSeriesFromCsvCommand},
    Command{"CSVCOMP", ImportCompetitorsFromCsvCommand},
    Command{"CSVRESULTS", ImportResultsFromCsvCommand},
    Command{"CSVSAILNO", ImportSailNumbersFromCsvCommand},
    Command{"EXIT", ExitCommand},
    // View menu
    Command{"VIEWFONT", GridFontCommand},
    Command{"E1", ViewMode<1>},
    Command{"E2", ViewMode<2>},
    Command{"E3", ViewMode<3>},
    Command{"E4", ViewMode<4>},
    Command{"E5", ViewMode<5>},
    Command{"E6", ViewMode<6>},
    Command{"E7", ViewMode<7>},
    Command{"E8", ViewMode<8>},
    Command{"E9", ViewMode<9>},
    Command{"E10", ViewMode<10>},
    Command{"E11", ViewMode<11>},
    Command{"E12", ViewMode<12>},
    Command{"E13", ViewMode<13>},
    Command{"VIEWCOLUMNS", ColumnsCommand},
    Command{"SERHIDEUNSAILED", ToggleHideUnsailed},
    Command{"SERHIDEEXCLUDED", ToggleHideExcluded},
    Command{"SERHIDEDISCARDS", ToggleHideDiscards},
    Command{"SERHIDEPROPBAR", ToggleHidePropertyBar},
    Command{"SERPROPBARTREE", TogglePropertyBarTree},
    Command{"SERIESREFRESHVIEW", RefreshCommand},
    // Edit menu
    Command{"EDITCUT", CutCellCommand},
    Command{"EDITCOPY", CopyCell},
    Command{"EDITPASTE", PasteCellCommand},
    Command{"EDITCELL", EditCellInPlace},
    Command{"EDITCOMPETITOR", EditCompetitorCommand},
    Command{"NEWCOMPETITORBLANK", NewCompetitorBlank},
    Command{"NEWCOMPETITORCOPY", NewCompetitorLikeSelected},
    Command{"NEWALIAS", NewAliasCommand},
    Command{"DELETECOMPETITOR", DeleteCompetitorsCommand},
    Command{"EDITRACE", EditRaceCommand},
    Command{"NEWRACE", AddRaceCommand},
    Command{"DELETERACE", DeleteRaceCommand},
    Command{"RACEMOVERACELEFT", MoveRaceLeftCommand},
    Command{"RACEMOVERACERIGHT", MoveRaceRightCommand},
    Command{"TOOLSITEM52", IncludeSailedCommand},
    Command{"TOOLSITEM51", ExcludeUnsailedCommand},
    Command{"RESULTEDITRESULT", EditResultCommand},
    Command{"RACECLEAR", ClearResultsCommand},
    // Publish menu
    Command{"PUBLISHUPDATETHISMENU", RefreshPublishMenuCommand},
    // Tools menu
    Command{"ENTERSAILNOS", SailNumberWizardCommand},
    Command{"EDITPOSITIONS", RearrangePlacesCommand},
    Command{"EDITALLCOMPETITORS", SetCompetitorFieldCommand},
    Command{"TOOLSSETTALLYNUMBERS", SeedCompetitorFieldCommand},
    Command{"TOOLSFLIGHTASSIGNMENTS", FlightAssignmentsCommand},
    Command{"TOOLSASSIGNRACERATINGS", PersonalHandicapsCommand},
    Command{"SCORESERIES", ScoreSeriesCommand},
    Command{"RESCORESERIES", RescoreSeriesCommand},
    Command{"SERIESCLEARCALCULATEDPOINTS", UnscoreSeriesCommand},
    // Setup menu
    Command{"SETUPGLOBALOPTIONS", GlobalOptionsCommand},
    Command{"SETUPUSERINTERFACE", UserInterfaceCommand},
    Command{"EDITPROPERTIES", SeriesPropertiesCommand},
    Command{"EDITSCORINGSYSTEM", EditScoringSystemCommand},
    Command{"EDITPRIZES", PrizesCommand},
    // Plugins menu
    Command{"RESULTSXML", SendResultsAsXmlCommand},
    Command{"PLUGYANDY", SendToYachtsAndYachtingCommand},
    Command{"PLUGRYA", SendToRyaCommand},
    Command{"PYS2SR", SendRatingsToVedoVivarCommand},
    Command{"PLUGVEDOVIVAR", SendResultsToVedoVivarCommand},
    Command{"SENDTOISAF", StartFedlinkCommand},
    Command{"PLUGISAFYOUTH", PublishYouthTrophyTableCommand},
    // Help menu
    Command{"HELPINDEX", OpenFaqCommand},
    Command{"HELPISANEWVERSIONAVAILABLE", CheckNewVersionCommand},
    Command{"HELPGOTOWEBSITE", OpenWebSiteCommand},
    Command{"HELPKEELMARKUSERGROUPKUGWEBSITE", OpenUserGroupCommand},
    Command{"HELPLOGBOOK", LogBookCommand},
    Command{"HELPEDITREG", EditRegistryCommand},
    // Toolbar (the file buttons leave the filter as it is)
    Command{"FILEPICKBUTTON", OpenRecentSeriesCommand},
    Command{"FILENEWBUTTON", StartNewSeries},
    Command{"FILEOPENBUTTON", OpenSeriesDialog},
    Command{"FILESAVEBUTTON", FilterClearedThen<SaveSeriesCommand>},
    Command{"FILECLOSEBUTTON", CloseSeries},
    Command{"UIBUTTON", UserInterfaceCommand},
    Command{"PROPBUTTON", SeriesPropertiesCommand},
    Command{"SCORINGSYSTEMSBUTTON", EditScoringSystemCommand},
    Command{"PRIZESBUTTON", PrizesCommand},
    Command{"NEWCOMPBUTTON", NewCompetitorBlank},
    Command{"LIKECOMPBUTTON", NewCompetitorLikeSelected},
    Command{"DELETECOMPBUTTON", DeleteCompetitorsCommand},
    Command{"FONTBUTTON", GridFontCommand},
    Command{"SERLISTSIZE", GridSizeChanged},
    Command{"DROPVIEW", ViewModePopup},
    Command{"OPTIONSBUTTON", GlobalOptionsCommand},
    Command{"SCOREBUTTON", ScoreSeriesCommand},
    Command{"RESCOREBUTTON", RescoreSeriesCommand},
    Command{"REARRANGEBUTTON", RearrangePlacesCommand},
    Command{"NEWRACEBUTTON", AddRaceCommand},
    Command{"COLSBUTTON", ColumnsCommand},
    Command{"SAILNOBUTTON", SailNumberWizardCommand},
    Command{"HIDEUNSAILED", HideCheck<kHideUnsailed>},
    Command{"HIDEEXCLUDED", HideCheck<kHideExcluded>},
    Command{"HIDEPROPBAR", HideCheck<kHidePropBar>},
    Command{"HIDEDISCARDS", HideCheck<kHideDiscards>},
};

} // namespace

CommandRoutine FindCommand(std::string_view use)
{
    // The table is searched from the top and the match is exact, including case: "EXIT" finds
    // ExitCommand, "Exit" finds nothing. With two rows of the same use name the second would never
    // be reached, so use names must stay unique.
    const auto* found =
        std::find_if(kCommands.begin(), kCommands.end(), [use](const Command& c) { return c.use == use; });
    // The caller must test for nullptr before calling, since a control that runs no command ends
    // here.
    return found == kCommands.end() ? nullptr : found->run;
}

void ClearFilter(SeriesWindow& sw)
{
    // The stored text and the visible field are emptied together, so they cannot disagree. Nothing
    // is redrawn here: the grid shows the missing filter only at the next RefreshView, which is
    // left to the calling command.
    sw.filterText.clear();
    // The stored text is cleared even without a window, and a window without the filter field is
    // left alone.
    if (sw.window != nullptr && sw.window->has("SFILTER")) {
        sw.window->setText("SFILTER", "");
    }
}

} // namespace km::view
