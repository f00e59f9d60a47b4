// The set-up windows show their captions, controls, texts and tips word for word.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/window.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace {

using km::test::Shown;
using platform::ui::ControlKind;

// Holds the expected wording of the set-up windows as one flat table, which a single test hands to
// the layout check. It covers the user interface choices, series properties, prizes, columns,
// clearing results and rearranging places. A row gives the window, the control, its kind, its text
// and its tip; a null control stands for the window itself and its caption, and a null last member
// names no tip. The rows do not list every control: the entry box EVENT of the series properties,
// for instance, is used elsewhere but has no row here.
const std::vector<Shown> kShown{
    {"WinUI", nullptr, ControlKind::Window, "User interface", nullptr},
    {"WinUI", "NOTE", ControlKind::Prompt,
     "By default Keelmark hides those facilities that are little used and/or non-standard to RRS Appendix A.  You "
     "can enable these facilities from here as necessary.",
     nullptr},
    {"WinUI", "MULTIPLESS", ControlKind::Check, "Multiple scoring systems (rarely needed)", nullptr},
    {"WinUI", "SPLITSTARTS", ControlKind::Check, "Split starts allowing multiple 1sts, 2nds etc", nullptr},
    {"WinUI", "QUALPROFILE", ControlKind::Check, "Qualification profile", nullptr},
    {"WinUI", "RACEWEIGHTS", ControlKind::Check, "Race weightings", nullptr},
    {"WinUI", "MEDALRACE", ControlKind::Check, "Medal race", nullptr},
    {"WinUI", "APPLE", ControlKind::Check, "Appendix LE Addendum C", nullptr},
    {"WinUI", "NONSTDRACETIES", ControlKind::Check, "Non-standard race tie options", nullptr},
    {"WinUI", "NONSTDSERIESTIES", ControlKind::Check, "Non-standard series tie options",
     "Including Appendix B for windsurfing."},
    {"WinUI", "NONSTDSERIESSUM", ControlKind::Check, "Non-standard accumulation of points across a series", nullptr},
    {"WinUI", "WINDRATS", ControlKind::Check, "Wind indexed ratings", nullptr},
    {"WinUI", "HIGHPOINT", ControlKind::Check, "High point scoring", nullptr},
    {"WinUI", "COMPFIELDS", ControlKind::Check, "Extra competitor fields in Edit+Competitor",
     "Things like websites, sponsors etc etc."},
    {"WinUI", "COMPALIAS", ControlKind::Check, "Competitor aliasing", nullptr},
    {"WinUI", "NATPUB", ControlKind::Check, "Nation based publishing templates", nullptr},
    {"WinUI", "OK", ControlKind::Button, "&OK", nullptr},
    {"WinUI", "CANCEL", ControlKind::Button, "&Cancel", nullptr},

    {"WinSeriesOptions", nullptr, ControlKind::Window, "Series properties", nullptr},
    {"WinSeriesOptions", "HEADING", ControlKind::Prompt, "These properties are specific to this Keelmark series.",
     nullptr},
    {"WinSeriesOptions", "SHEET", ControlKind::Sheet, "&Event and venue name", nullptr},
    {"WinSeriesOptions", "EVENTTAB", ControlKind::Tab, "&Event and venue name", nullptr},
    {"WinSeriesOptions", "PUBLISHINGTAB", ControlKind::Tab, "&Publishing", nullptr},
    {"WinSeriesOptions", "NOTESTAB", ControlKind::Tab, "&Notes", nullptr},
    {"WinSeriesOptions", "ADMINTAB", ControlKind::Tab, "&Admin", nullptr},
    {"WinSeriesOptions", "EVENTPR", ControlKind::Prompt, "Event name", nullptr},
    {"WinSeriesOptions", "EVENTWEBSITEPR", ControlKind::Prompt, "Event web site", nullptr},
    {"WinSeriesOptions", "EVENTEMAILPR", ControlKind::Prompt, "Event email", nullptr},
    {"WinSeriesOptions", "EVENTBURGEEPR", ControlKind::Prompt, "Event burgee", nullptr},
    {"WinSeriesOptions", "CHANGEEVENTBURGEE", ControlKind::Button, "...", nullptr},
    {"WinSeriesOptions", "VENUEPR", ControlKind::Prompt, "Venue name", nullptr},
    {"WinSeriesOptions", "VENUEWEBSITEPR", ControlKind::Prompt, "Venue web site", nullptr},
    {"WinSeriesOptions", "VENUEEMAILPR", ControlKind::Prompt, "Venue email", nullptr},
    {"WinSeriesOptions", "VENUEBURGEEPR", ControlKind::Prompt, "Venue burgee", nullptr},
    {"WinSeriesOptions", "VENUEBURGEEBROWSE", ControlKind::Button, "...", nullptr},
    {"WinSeriesOptions", "ISAFGROUP", ControlKind::Group, "ISAF Sailor ID", nullptr},
    {"WinSeriesOptions", "ISAFLINKPR", ControlKind::Prompt, "ISAF &Sailor URL", nullptr},
    {"WinSeriesOptions", "ISAFPUB", ControlKind::Check, "Publish ISAF Sailor I&Ds as hyperlinks", nullptr},
    {"WinSeriesOptions", "SETISAFLINK", ControlKind::Button, "Set default URL",
     "Set default URL as recommended by ISAF."},
    {"WinSeriesOptions", "FLAGSGROUP", ControlKind::Group, "Nationality", nullptr},
    {"WinSeriesOptions", "FLAGSLINKPR", ControlKind::Prompt, "&Flags URL", nullptr},
    {"WinSeriesOptions", "FLAGSPUB", ControlKind::Check, "Publis&h nationality field as hyperlinks to flag", nullptr},
    {"WinSeriesOptions", "FLAGSTEXT", ControlKind::Check, "Inclu&de the nationality code under the flag", nullptr},
    {"WinSeriesOptions", "SETSMALLFLAGS", ControlKind::Button, "Set default for small flags",
     "Set standard URL for small flags."},
    {"WinSeriesOptions", "SETBIGFLAGS", ControlKind::Button, "Set default for big flags",
     "Set standard URL for big flags."},
    {"WinSeriesOptions", "NOTES", ControlKind::Text, "", nullptr},
    {"WinSeriesOptions", "EVENTIDPR", ControlKind::Prompt, "Event ID", nullptr},
    {"WinSeriesOptions", "EVENTID", ControlKind::Entry, "", nullptr},

    {"WinEditPrizes", nullptr, ControlKind::Window, "Prizes", nullptr},
    {"WinEditPrizes", "NOTE", ControlKind::Prompt,
     "You only need to define prizes if you  want to include a list of prizes in the published results.  Usually you "
     "would only do this for special prizes like first visitor or the best first time racers etc.",
     nullptr},
    {"WinEditPrizes", "PQ", ControlKind::List, "", nullptr},
    {"WinEditPrizes", "NEW", ControlKind::Button, "&New", "Create a new prize."},
    {"WinEditPrizes", "EDIT", ControlKind::Button, "&Edit", "Edit the selected prize."},
    {"WinEditPrizes", "DELETE", ControlKind::Button, "&Delete", "Delete the selected prize."},
    {"WinEditPrize", nullptr, ControlKind::Window, "Edit prize", nullptr},
    {"WinEditPrize", "NUMPR", ControlKind::Prompt, "&Number of prizes available in this category", nullptr},
    {"WinEditPrize", "NUM", ControlKind::Spin, "1", "3 would be 1st, 2nd and 3rd for example."},
    {"WinEditPrize", "CATEGORYPR", ControlKind::Prompt, "&Category", nullptr},
    {"WinEditPrize", "CATEGORY", ControlKind::Entry, "", "For example - First visitor."},
    {"WinEditPrize", "COMEXPRPR", ControlKind::Prompt, "&Eligible competitors", nullptr},
    {"WinEditPrize", "COMEXPR", ControlKind::Text, "", nullptr},
    {"WinEditPrize", "SELECT", ControlKind::Button, "&Select competitors", nullptr},
    {"WinSelectCompetitorsForPrize", nullptr, ControlKind::Window, "Select competitors for prize", nullptr},
    {"WinSelectCompetitorsForPrize", "ALLQPR", ControlKind::Prompt, "Available competitors", nullptr},
    {"WinSelectCompetitorsForPrize", "SELQPR", ControlKind::Prompt, "Competitors eligible to win this prize", nullptr},
    {"WinSelectCompetitorsForPrize", "ADD", ControlKind::Button, "&Add >>", nullptr},
    {"WinSelectCompetitorsForPrize", "REMOVE", ControlKind::Button, "<< &Remove", nullptr},

    {"WincolEdit", nullptr, ControlKind::Window, "Edit column", nullptr},
    {"WincolEdit", "SHEET1", ControlKind::Sheet, "P&roperties", nullptr},
    {"WincolEdit", "TAB1", ControlKind::Tab, "P&roperties", nullptr},
    {"WincolEdit", "PROMPT1", ControlKind::Prompt, "Column", nullptr},
    {"WincolEdit", "COLSPEC", ControlKind::Entry, "", nullptr},
    {"WincolEdit", "PROMPT2", ControlKind::Prompt, "Use this column &name", nullptr},
    {"WincolEdit", "COLNAME", ControlKind::Entry, "",
     "Leave empty to use default column name.  Use\r\nthe string BLANK to show no column name in \r\nthe main view.  "
     "The default column name for \r\nfields is shown above.  You can set up race\r\ncolumn names fomr the "
     "Edit+Race menu."},
    {"WincolEdit", "COLVIEW", ControlKind::Check, "View column on &screen",
     "When ticked this column is shown in the main\r\nview."},
    {"WincolEdit", "COLPUBLISH", ControlKind::Check, "&Publish column",
     "When ticked this column is included \r\nwhen publishing."},
    {"WincolEdit", "PROMPT3", ControlKind::Prompt, "&Width", nullptr},
    {"WincolEdit", "COLWIDTH", ControlKind::Spin, "0",
     "The column width as shown in the main view.\r\nColumn widths are automatic when publishing."},
    {"WincolEdit", "FORMAT", ControlKind::Tab, "&Format", nullptr},
    {"WincolEdit", "COLHTML", ControlKind::Text, "",
     "This format is used when publishing.  Use `*` to\r\nembed the field value and `fieldname` to embed\r\nother "
     "fields.  You can use any valid HTML.  For \r\nexample to put the crew under the helm use a \r\n`*`<br>`CrewName`"
     "\r\nField names are not case sensitive."},
    {"WincolEdit", "TAB3", ControlKind::Tab, "&Audit", nullptr},
    {"WincolEdit", "PROMPT4", ControlKind::Prompt, "Rank", nullptr},
    {"WincolEdit", "COLRANK", ControlKind::Spin, "0", nullptr},
    {"WincolEdit", "CANCEL", ControlKind::Button, "&Cancel", nullptr},
    {"WincolEdit", "OK", ControlKind::Button, "&OK", nullptr},
    {"WincolEditAll", nullptr, ControlKind::Window, "Columns", nullptr},
    {"WincolEditAll", "CQ", ControlKind::List, "", nullptr},
    {"WincolEditAll", "EDITCOL", ControlKind::Button, "&Edit", "Edit the selected column."},
    {"WincolEditAll", "UP", ControlKind::Button, "Move &up",
     "Move the column up the list - this results in it \r\nbeing shifted to the left in the main view."},
    {"WincolEditAll", "BUTTON5", ControlKind::Button, "Move &down",
     "Move the column down the list - this results in it \r\nbeing shifted to the right in the main view."},
    {"WincolEditAll", "BUTTON1", ControlKind::Button, "&OK", nullptr},
    {"WincolEditAll", "BUTTON2", ControlKind::Button, "&Cancel", nullptr},

    {"WinClearResults", nullptr, ControlKind::Window, "Clear results", nullptr},
    {"WinClearResults", "CPR", ControlKind::Prompt, "For these competitors", nullptr},
    {"WinClearResults", "RPR", ControlKind::Prompt, "In these races", nullptr},
    {"WinClearResults", "CQ", ControlKind::List, "", nullptr},
    {"WinClearResults", "RQ", ControlKind::List, "", nullptr},
    {"WinClearResults", "SELECTSTR1", ControlKind::DropList, "", nullptr},
    {"WinClearResults", "SELECTSTR2", ControlKind::DropList, "", nullptr},
    {"WinClearResults", "HOWMANYSTR", ControlKind::String, "", nullptr},
    {"WinEditPositions", nullptr, ControlKind::Window, "Rearrange recorded places", nullptr},
    {"WinEditPositions", "RQ", ControlKind::DropList, "", nullptr},
    {"WinEditPositions", "SQ", ControlKind::DropList, "", nullptr},
    {"WinEditPositions", "CQ", ControlKind::List, "", nullptr},
    {"WinEditPositions", "MOVEUP", ControlKind::Button, "&Up", nullptr},
    {"WinEditPositions", "MOVEDOWN", ControlKind::Button, "&Down", nullptr},
    {"WinEditPositions", "EDITPLACEPR", ControlKind::Prompt, "Chan&ge place to", nullptr},
    {"WinEditPositions", "EDITPLACE", ControlKind::Entry, "", nullptr},
};

// Texts are given in full, so the & before an access key, double blanks and the \r\n breaks inside
// tips are part of what is expected. Changing any of them in a window means changing its row as
// well. Long texts are split into adjacent literals, which the language joins with nothing between
// them: "You " keeps its trailing blank because "can enable" follows directly. A sheet's row
// carries the caption of its first tab, as SHEET and EVENTTAB of WinSeriesOptions show, so
// renaming that tab touches two rows.
TEST(SetupWindowLayouts, ControlsTextsAndTipsWordForWord)
{
    // The whole table goes over in one call, with no script and no series loaded, so this checks
    // how the windows are laid out and not what their buttons do. Each row repeats its window's
    // name and stands by itself: a new control needs just one more row, next to the others of its
    // window for the reader's sake.
    km::test::ExpectLayout(kShown);
}

} // namespace
