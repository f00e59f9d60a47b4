#pragma once

// The spreadsheet behind workbook mode: LibreOffice Calc, with a user profile of its own in the
// session's folder (calc_sessions_folder.h), driven through the bridge program beside KMHelper. On
// a display it shows each workbook, so that the user can look at the sheet before going on and save
// it; without one (and in the tests), or when the installed Calc cannot show a window, it runs
// headless. One Calc session serves the whole helper process: the first CXL starts it, later ones
// attach to it, and EndSpreadsheetSession ends it. The bridge ends Calc whenever it ends, also when
// Calc does not start and when the helper is killed. One CXL holds one open workbook and its active
// sheet.

#include <functional>
#include <string>
#include <vector>

namespace kmhelper {

// The used range of a sheet: its first row and column (from 1) and its cells as texts; a number
// as written without a leading blank, an empty cell blank.
struct CellTable {
    int firstRow = 0;
    int firstColumn = 0;
    std::vector<std::vector<std::string>> cells;
    bool empty() const { return cells.empty(); }
};

inline constexpr int kManualCalculation = -4135;
inline constexpr int kAutomaticCalculation = -4105;

inline constexpr char kNoSpreadsheetMessage[] =
    "Excel could not be opened. Please check that Excel and VBA are installed.";
inline constexpr char kHeadlessSpreadsheetMessage[] =
    "LibreOffice Calc cannot show a window on this desktop: only its headless part is installed "
    "(the package libreoffice-calc-nogui). The workbooks are worked out of sight; to see them, "
    "install the package libreoffice-calc.";

class CXL {
public:
    CXL() = default;
    ~CXL(); // closes the workbook (unsaved) when one is still open
    CXL(const CXL&) = delete;
    CXL& operator=(const CXL&) = delete;

    // Attaches to the helper's Calc session or starts it (`programFolder` holds the bridge); false,
    // with the reason in error(), when there is no spreadsheet program or it does not start. A
    // session whose folder has gone from under it is ended, and a new one started in its place.
    bool INIT(const std::string& programFolder);
    bool OPEN(const std::string& path);
    // Only a blank text closes the workbook, without saving; the calculation mode it had is put
    // back first, and also when a non-blank text leaves it open.
    void CLOSE(const std::string& text);
    bool SELECTWS(const std::string& sheet);
    std::vector<std::string> sheets();
    bool GETUSED(CellTable& table);
    bool STOREVAL(const std::string& cell, const std::string& value);
    bool READNUME(const std::string& cell, double& value);
    void SCREENUP(int flag);
    // Sets the calculation mode (manual or automatic); the first change remembers the mode to put
    // back when the workbook is closed.
    bool SETCALCU(int mode);
    bool GETCALCMODE(int& mode);
    // 0 once the spreadsheet has finished calculating (Calc calculates while it is asked).
    int GETCALCU() const { return 0; }
    bool CALCNOW();
    // Whether Calc still runs (its bridge is asked, Calc is not: the user may be working in it);
    // false, with the reason in error(), once Calc or its bridge has ended.
    bool alive();

    bool attached() const { return attached_; }
    // INIT failed because the start was given up (SetSpreadsheetStartGiveUp): nothing to tell.
    bool startGivenUp() const { return startGivenUp_; }
    bool isOpen() const { return !workbook_.empty(); }
    // Why the last call failed.
    const std::string& error() const { return error_; }

private:
    bool ask(const std::vector<std::string>& request, std::vector<std::string>& answer);
    bool ask(const std::vector<std::string>& request);

    bool attached_ = false;
    bool startGivenUp_ = false;
    std::string workbook_; // the session's name for the open workbook
    std::string sheet_;
    bool modeChanged_ = false;
    int savedMode_ = kAutomaticCalculation;
    std::string error_;
};

// Ends the Calc session (and removes its profile); the next INIT starts a new one.
void EndSpreadsheetSession();
// How the next session starts: shown on the display or headless (the default), and how long Calc
// may take to start before it is given up (150 seconds). A run of KMHelper says how it shows its
// workbooks as it begins (SetSpreadsheetOnScreen), which begins the run's notices afresh.
void SetSpreadsheetOnScreen(bool onScreen);
void SetSpreadsheetStartWait(int seconds);
int SpreadsheetStartWait();
// Asked again and again while Calc starts (a first start may take minutes): true gives the start
// up at once, and its bridge and Calc are ended. KMHelper gives it up when its main program has
// gone or is closing; none is set at first.
void SetSpreadsheetStartGiveUp(std::function<bool()> giveUp);
// True once a run after a session started that was asked to show its workbooks but runs headless,
// because the installed Calc cannot show a window (only its headless part is installed).
bool TakeHeadlessNotice();
// Whether Calc ("soffice") is on the search path.
bool SpreadsheetProgramFound();
// A cell reference from column letters and a row number: "C" and 5 give "C5".
std::string CellReference(const std::string& column, int row);

} // namespace kmhelper
