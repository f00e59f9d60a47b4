// The import and export windows show their captions, controls, texts and tips word for word.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/window.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace {

using km::test::Shown;
using platform::ui::ControlKind;

// The File page and the buttons every CSV wizard shares.
std::vector<Shown> WizardRows(const char* window, const char* caption)
{
    // Each row gives the window, the control, its kind and its text, with a tip as an optional
    // fifth value. A null control name stands for the window itself, whose text is the caption,
    // and a null text marks a control listed without one. The ampersand belongs to the expected
    // text and comes before the access key's letter, as in Br&owse... for O, so moving it in a
    // window means changing the row here.
    return {
        {window, nullptr, ControlKind::Window, caption},
        {window, "FILENAME", ControlKind::Entry, nullptr},
        {window, "BROWSE", ControlKind::Button, "Br&owse..."},
        {window, "BUTTON5", ControlKind::Button, "Open using Windows Notepad"},
        {window, "BUTTON6", ControlKind::Button, "Open using the application associated with .csv files"},
        {window, "BACK", ControlKind::Button, "< &Back"},
        {window, "NEXT", ControlKind::Button, "&Next >"},
        {window, "CANCEL", ControlKind::Button, "&Cancel"},
    };
}

// The List and Map pages of the three mapping wizards.
std::vector<Shown> MapRows(const char* window)
{
    // Holds no row for the window itself, so it is added after WizardRows for the same window,
    // which brings the caption and the shared buttons.
    return {
        {window, "CSVCOLQPR", ControlKind::Prompt, "CSV file field names"},
        {window, "CSVCOLQ", ControlKind::List, nullptr},
        {window, "MAPCOLQ", ControlKind::List, nullptr},
        {window, "BUTTON8", ControlKind::Button, "I&gnore remaining unmapped fields"},
    };
}

// Collects the rows of six windows in one list and compares them in a single call at the end. A
// wizard's rows come from the shared helpers plus the controls that only it has, so a change to a
// shared button is made once in WizardRows and applies to four windows.
TEST(ExchangeWindowLayouts, ShowTheirTextsWordForWord)
{
    std::vector<Shown> shown;
    // Appends copies to the list captured by reference, so the temporary rows passed in need not
    // outlive the call.
    auto add = [&shown](const std::vector<Shown>& rows) { shown.insert(shown.end(), rows.begin(), rows.end()); };
    add(WizardRows("WinImportCSVSummary", "Import series"));
    add(MapRows("WinImportCSVSummary"));
    add({{"WinImportCSVSummary", "RACEFIELDS1", ControlKind::Radio, "Race columns contain &places or codes"},
         {"WinImportCSVSummary", "RACEFIELDS2", ControlKind::Radio, "Race columns contain &elapsed times or codes"}});
    add(WizardRows("WinImportCSVCompetitors", "Import competitor list"));
    add(MapRows("WinImportCSVCompetitors"));
    // The two leading blanks of the match boxes and the double blank in "to  use" are part of the
    // expected texts; tidying them here would change what is compared.
    add({{"WinImportCSVCompetitors", "DELETESERIES", ControlKind::Check,
          "Delete existing series competitors and their results before importing"},
         {"WinImportCSVCompetitors", "MERGECOMPETITORS", ControlKind::Check,
          "Ignore if competitors exist that match :-"},
         {"WinImportCSVCompetitors", "MATCHSAILNO", ControlKind::Check, "  Sail Number (and Nat)"},
         {"WinImportCSVCompetitors", "MATCHHELMNAME", ControlKind::Check, "  HelmName"},
         {"WinImportCSVCompetitors", "MATCHCUSTOM", ControlKind::Check,
          "Tick this box and select the field you want to  use for a match"},
         {"WinImportCSVCompetitors", "MATCHFIELD", ControlKind::DropList, nullptr},
         {"WinImportCSVCompetitors", "LIST1", ControlKind::List, nullptr}});
    add(WizardRows("WinImportCSVResults", "Import race results"));
    add(MapRows("WinImportCSVResults"));
    add({{"WinImportCSVResults", "CREATENEW", ControlKind::Check,
          "Create competitors during the import if they are not already in the series"}});
    // This wizard takes no MapRows, as it isn't one of the three that map columns; its own row is
    // the spin control RACRANK.
    add(WizardRows("WinImportCSVSailNos", "Import race sail number list"));
    add({{"WinImportCSVSailNos", "RACRANK", ControlKind::Spin, nullptr}});
    // Not a CSV wizard, so it lists its own caption row instead of taking WizardRows, whose CSV
    // buttons would otherwise be expected here.
    add({{"WinImportBLWCompetitors", nullptr, ControlKind::Window, "Import competitors from another Keelmark file"},
         {"WinImportBLWCompetitors", "FILENAMEPR", ControlKind::Prompt,
          "Select Keelmark file to import competitor details from"},
         {"WinImportBLWCompetitors", "CQPR", ControlKind::Prompt, "Select competitors to import"},
         {"WinImportBLWCompetitors", "CQ", ControlKind::List, nullptr}});
    // Also lists its own window row. The separator choice is one Option row followed by its four
    // Radio rows, named after it with 1 to 4 added. SEPARATOR has a null text but a tip, so the
    // null must stay to keep "Other string" in the fifth place.
    add({{"WinExport", nullptr, ControlKind::Window, "Export to clipboard as plain text"},
         {"WinExport", "TAB1", ControlKind::Tab, "&Export these columns"},
         {"WinExport", "TAB2", ControlKind::Tab, "&Preview"},
         {"WinExport", "BUTTON3", ControlKind::Button, "&All"},
         {"WinExport", "BUTTON4", ControlKind::Button, "&None"},
         {"WinExport", "SEPARATOROPTION", ControlKind::Option, "Field seperator"},
         {"WinExport", "SEPARATOROPTION1", ControlKind::Radio, "&Tab",
          "Recommended for pasting into Excel; the preview then does not line up"},
         {"WinExport", "SEPARATOROPTION2", ControlKind::Radio, "Other strin&g",
          "Any character or sequence of characters may be used; * stands for a space"},
         {"WinExport", "SEPARATOROPTION3", ControlKind::Radio, "Com&ma"},
         {"WinExport", "SEPARATOROPTION4", ControlKind::Radio, "Spac&e"},
         {"WinExport", "SEPARATOR", ControlKind::Entry, nullptr, "Other string"},
         {"WinExport", "INCTITLES", ControlKind::Check, "Incl&ude a column name line",
          "The line of column names matches what the CSV imports expect"},
         {"WinExport", "T", ControlKind::Text, nullptr},
         {"WinExport", "OK", ControlKind::Button, "E&xport to Windows clipboard"},
         {"WinExport", "CANCEL", ControlKind::Button, "&Close", "Cancel without placing text in clipboard."}});
    // Stays last, because rows added after this call would not be compared.
    km::test::ExpectLayout(shown);
}

} // namespace
