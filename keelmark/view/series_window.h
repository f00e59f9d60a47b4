#pragma once

// The series window's own data: everything its routines share for the life of the window (the
// process). The routines of the series window take it as their first argument and, as every routine
// of a window, return 0 to go on or non-zero to leave the window.

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "keelmark/view/grid_format.h"

namespace km::view {

// One cell of the grid: its text and its style (0 plain, 1-9 as the list format defines them).
struct GridCell {
    std::string text;
    std::int32_t style = 0;
};

// One row of the grid (VQ): one shown competitor.
inline constexpr int kMaxGridCells = 300;
struct GridRow {
    std::vector<GridCell> cells; // at most kMaxGridCells
    std::int32_t COMHANDLE = 0;
    double RANK = 0;
};

// One row of the property bar (PQ).
struct PropertyRow {
    std::string PROP;
    std::int32_t TREE = 0;
    std::int32_t PROPSTYLE = 0;
    std::string PROPTIP;
    std::string VALUE;
    std::int32_t VALUESTYLE = 0;
    std::string VALUETIP;
    std::int32_t EDITFUNC = 0;
    std::int32_t SCRHANDLE = 0;
};

// What the command line asked for, read once at start-up.
struct StartUpState {
    std::string CmdLineFile;          // full path named by open= or, failing that, proforma=
    bool CmdLineOpenProforma = false; // the file came from proforma=
    bool CmdLineOpenNew = false;      // /new without open= or proforma=
    std::int32_t CmdLineShear = 0;    // shear=n: how far right and down this window opens
};

// One item of the Windows menu: another running instance.
struct OtherInstance {
    std::string id;       // how the instance registry names it (raise it by this)
    std::string menuItem; // use name of the menu item made for it
};

struct StartUpUpdateCheck; // update_commands.cpp

struct SeriesWindow {
    platform::ui::Window* window = nullptr; // the open series window; null in logic-only tests

    std::vector<GridRow> VQ;
    std::vector<PropertyRow> PQ;
    StartUpState startUp;

    bool FileBacked = false; // the open series has a file of its own on disk

    std::int32_t selectedCompetitor = 0;             // competitor of the selected grid row, 0 none
    std::string selectedField;                       // competitor field key of the selected column
    std::int32_t selectedRace = 0;                   // race of the selected column, 0 none
    std::int32_t presetRace = 0;                     // the next Edit race works on this race (once)
    std::string filterText;                          // the live filter (at most 20 characters)
    bool firstOpenDone = false;                      // OnSeriesViewFirstOpen has run
    std::shared_ptr<StartUpUpdateCheck> updateCheck; // the start-up's version check, while it is under way

    // Refresh state.
    int integrityCountdown = 0;
    std::int32_t highlightedCompetitor = 0;
    int highlightedRow = 0;

    // Texts of the event bar and selected-cell bar.
    std::string eventString;   // ?EVENTSTR
    std::string scoringString; // ?SCORSTRING
    std::string compString;    // ?COMPSTRING
    std::string raceString;    // ?RACESTRING
    std::string viewingString; // ?SERVIEWING

    // The headings of the two sort columns with their sort marks, as the grid shows them (the windows
    // that name the sort columns show these).
    std::string sortHeading1;
    std::string sortHeading2;
    // What the window shows already, so that a refresh writes only what changed.
    GridFormat shownGridFormat;
    // The competitor-field columns (by code) whose width the user has set by dragging: they keep it,
    // where the others widen to their texts when the grid has room.
    std::set<std::string> userSizedColumns;
    // The dialog units the headings and cell texts the grid has shown need, as long as its font stays.
    std::unordered_map<std::string, int> textWidths;
    std::string shownPropertyFormat;
    // The property bar's columns (dialog units) as its labels and values last needed them, and the
    // width the bar takes to show them whole (at most the widest it grows to by itself); a series
    // whose own bar width is wider keeps that.
    std::vector<int> propertyColumns;
    int propertyBarFit = 0;

    // A helper's run redraws the window a few times a second and once when it ends: when it was
    // last redrawn for a helper, and whether a redraw waits for the window's timer.
    std::chrono::steady_clock::time_point helperRedrawn{};
    bool helperRedrawDue = false;

    std::vector<OtherInstance> otherInstances;
    std::vector<std::string> publishMenuItems; // use names of the Publish menu items made last
};

} // namespace km::view
