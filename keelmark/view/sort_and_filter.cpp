/*
 * Turns heading clicks, column drags and filter typing into changes of the series' sort columns,
 * column settings and filter text, most of them shown at once through RefreshView. The sort order
 * is kept in se::SER as two pairs of column and direction, while the filter text belongs to the
 * window. Pop-ups and resizing first turn the grid column number into a kind and a spec with
 * GetViewColumn, and do nothing when it finds no such column.
 */
#include "keelmark/view/sort_and_filter.h"

#include <charconv>
#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/race_commands.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_commands.h"
#include "keelmark/view/setup_commands.h"
#include "platform/ui/dialogs.h"

namespace km::view {

namespace se = km::series;
using km::services::Translate;
using platform::ui::Key;

namespace {

// The filter entry holds at most this many characters.
constexpr std::size_t kFilterWidth = 20;

// A click on the heading of the sort column reverses its direction; on another column it makes
// that column the sort column.
void ChooseSortColumn(std::int32_t& column, std::int32_t& direction, int clicked)
{
    // A newly chosen column keeps the direction already in force. With column 3 and direction -1,
    // a click on 5 gives 5 and -1, and a second click on 5 gives 5 and 1.
    if (clicked != column) {
        column = clicked;
    } else {
        direction = -direction;
    }
}

} // namespace

int HeadingClicked(SeriesWindow& sw, int column, bool ctrl)
{
    if (column < 1) {
        return 0;
    }
    // Ctrl leaves the first pair alone, so the main order stands and only the order within it
    // changes.
    if (ctrl) {
        ChooseSortColumn(se::SER.sersortcol2, se::SER.sersortdir2, column);
        return RefreshView(sw);
    }
    ChooseSortColumn(se::SER.sersortcol, se::SER.sersortdir, column);
    // A plain click sorts by one column only.
    se::SER.sersortcol2 = se::SER.sersortcol;
    se::SER.sersortdir2 = se::SER.sersortdir;
    // The refresh comes before the hint, so the grid is already in its new order when the hint is
    // raised.
    const int result = RefreshView(sw);
    km::services::OnceMessage(
        Translate("You can set a 2nd column to sort on by Holding down the Ctrl key while left-clicking the column "
                  "title.  For example if you left-clicked on the nationality column and then Ctrl+left-clicked on "
                  "the sail number column") +
            Translate(", Keelmark would sort the competitors by sail number within nationality.  Note that "
                      "left-clicking on any column title sorts by that column and clears the second sort column."),
        Translate("Sorting by 2 columns"), "Sorting");
    return result;
}

int HeadingRightClicked(SeriesWindow& sw, int column)
{
    std::int32_t what = 0;
    std::string spec;
    if (!se::GetViewColumn(column, what, spec)) {
        return 0;
    }
    if (what == se::kColField) {
        const int choice = platform::ui::PopupMenu(Translate("Rename column...|Hide column"));
        if (choice == 1) {
            return RenameColumnCommand(sw, what, spec);
        }
        if (choice == 2) {
            // Hiding a column here takes it out of both the grid and the published results.
            se::SetColumnView(what, spec, "No");
            se::SetColumnPublish(what, spec, "No");
        }
        // Zero means the pop-up was closed without a choice, so nothing needs redrawing.
        return choice == 0 ? 0 : RefreshView(sw);
    }
    if (what == se::kColRaces && platform::ui::PopupMenu(Translate("Edit race...")) == 1) {
        std::int32_t race = 0;
        // The spec of a race column holds the race number as text, so "12" gives 12; text that
        // does not start with a number leaves race at 0.
        std::from_chars(spec.data(), spec.data() + spec.size(), race);
        sw.presetRace = race;
        return EditRaceCommand(sw);
    }
    return 0;
}

int GridColumnResized(SeriesWindow& sw, int column, int width)
{
    std::int32_t what = 0;
    std::string spec;
    if (!se::GetViewColumn(column, what, spec)) {
        return 0;
    }
    se::SeriesChanged = true;
    // Every race column shares one width.
    if (what != se::kColField) {
        spec.clear();
    } else {
        sw.userSizedColumns.insert(spec);
    }
    se::SetColumnWidth(what, spec, width);
    return RefreshView(sw);
}

int FilterTyped(SeriesWindow& sw, Key key)
{
    if (sw.window != nullptr) {
        // The text is taken over before the key is looked at, so filterText matches the entry, up
        // to its width, even when a cursor key causes no refresh.
        sw.filterText = sw.window->text("SFILTER").substr(0, kFilterWidth);
    }
    // Moving the cursor within the entry changes no filter.
    if (key == Key::Left || key == Key::Right || key == Key::Home || key == Key::End) {
        return 0;
    }
    return RefreshView(sw);
}

int FilterEscaped(SeriesWindow& sw)
{
    // The rows reappear at the next refresh.
    ClearFilter(sw);
    return 0;
}

} // namespace km::view
