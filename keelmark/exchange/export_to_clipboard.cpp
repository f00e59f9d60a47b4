// "Export to clipboard as plain text" (WinExport): the series view as delimited text, one line per
// competitor in the view's order, the result cells as the current view shows them; the user picks
// the columns, the separator and a line of column names, and can preview the text.
#include "keelmark/exchange/export_to_clipboard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/exchange/csv_wizard.h"
#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/delimited.h"
#include "platform/ui/dialogs.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Window;

// Stands for a space while the text is built, since every piece loses its trailing blanks.
constexpr char kSpaceHolder = static_cast<char>(0xA4);
// The limit is applied once, after the whole text is built, so the text may grow past it
// meanwhile.
constexpr std::size_t kBufferSize = 1000000;

// The separator choices; the radios stand in the order Tab, Space, Comma, Other string.
constexpr int kSeparatorOfRadio[] = {0, kTab, kSpace, kComma, kOther};

// Copies the column records in RANK order without the closing column. The sort is stable, so
// columns of equal rank keep their COLQ order. Both the window's column list and the exported text
// come from this function, which keeps their orders the same.
std::vector<se::ColRecord> ColumnsByRank()
{
    std::vector<se::ColRecord> columns;
    for (long i = 1; i <= se::COLQ.records(); ++i) {
        if (se::COLQ.at(i).WHAT != se::kColClosing) {
            columns.push_back(se::COLQ.at(i));
        }
    }
    std::stable_sort(columns.begin(), columns.end(),
                     [](const se::ColRecord& a, const se::ColRecord& b) { return a.RANK < b.RANK; });
    return columns;
}

// Returns copies in RANK order, so the caller can go through them while RACQ.rec is overwritten.
// Races not yet sailed are left out only while the series hides them.
std::vector<se::RacRecord> ShownRaces()
{
    std::vector<se::RacRecord> races;
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        const se::RacRecord& race = se::RACQ.at(i);
        if (se::SER.serhideunsailed == 0 || race.SAILED != 0) {
            races.push_back(race);
        }
    }
    std::stable_sort(races.begin(), races.end(),
                     [](const se::RacRecord& a, const se::RacRecord& b) { return a.RANK < b.RANK; });
    return races;
}

// buffer := buffer without trailing blanks, then the piece.
void Append(std::string& buffer, std::string_view piece)
{
    // Only blanks are removed, and only those that end the buffer so far: "Ann  " followed by a
    // tab becomes "Ann" and the tab. A separator of real spaces would be lost when the next piece
    // is added, which is why spaces travel as kSpaceHolder until the text is complete.
    const std::size_t last = buffer.find_last_not_of(' ');
    buffer.resize(last == std::string::npos ? 0 : last + 1);
    buffer += piece;
}

// With the comma separator the text is a CSV text: a piece that holds a comma, a double quote or a
// line break is quoted, so that a spreadsheet keeps it in one cell ("Real Club Nautico, Vigo").
// Other separators leave every piece as it stands.
std::string Piece(std::string_view text, int separator)
{
    // Trailing blanks go before the quoting, because inside the quotes Append could no longer
    // remove them. A text of blanks becomes an empty piece, so its cell is just the separator.
    const std::size_t last = text.find_last_not_of(' ');
    const std::string_view kept = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    return separator == kComma ? platform::files::QuotedWhereNeeded(kept, ',') : std::string(kept);
}

std::string HolderForSpaces(std::string text)
{
    // The stars are replaced before the text is justified, so a space asked for with "*" is no
    // longer a blank by then. ",**" becomes a comma and two holders, and reaches the clipboard as
    // a comma and two spaces.
    std::replace(text.begin(), text.end(), '*', kSpaceHolder);
    return sv::LeftJustify(text);
}

} // namespace

std::string BuildClipboardText(const ExportChoice& choice)
{
    std::string separator;
    switch (choice.separator) {
    case kOther:
        separator = HolderForSpaces(choice.otherSeparator);
        break;
    case kComma:
        separator = ",";
        break;
    case kSpace:
        separator = std::string(1, kSpaceHolder);
        break;
    // Tab, and also any number that is none of the four choices.
    default:
        separator = "\t";
        break;
    }
    const std::vector<se::ColRecord> columns = ColumnsByRank();
    const std::vector<se::RacRecord> races = ShownRaces();
    // A series column counts as chosen when both its kind and its trimmed spec match a ticked
    // entry. The spec is needed because several columns can share a kind. The order of
    // choice.columns has no effect on the text, since the loops below go through the series
    // columns.
    auto chosen = [&](const se::ColRecord& col) {
        return std::find_if(choice.columns.begin(), choice.columns.end(), [&](const ExportColumn& c) {
                   return c.chosen && c.what == col.WHAT && c.spec == sv::Trimmed(col.SPEC.str());
               }) != choice.columns.end();
    };
    // The row loop below reads SORTQ, so the sort has to come before it.
    se::SortCompetitors();
    std::string buffer;
    if (choice.titles) {
        for (const se::ColRecord& col : columns) {
            if (!chosen(col)) {
                continue;
            }
            // The single race column spreads out into one heading per shown race. The rows go
            // through the same `races` list, so headings and cells stay aligned.
            if (col.WHAT == se::kColRaces) {
                for (const se::RacRecord& race : races) {
                    // RaceLabel takes no argument and works on the current race record, so the
                    // record is set for each heading.
                    se::RACQ.rec = race;
                    Append(buffer, Piece(se::RaceLabel(), choice.separator));
                    Append(buffer, separator);
                }
            } else {
                Append(buffer, Piece(sv::Trimmed(col.SPEC.str()), choice.separator));
                Append(buffer, separator);
            }
        }
        Append(buffer, "\r\n");
    }
    for (long s = 1; s <= se::SORTQ.records(); ++s) {
        const std::int32_t com = se::SORTQ.at(s).HANDLE;
        // The lookup comes first in the condition because it loads COMQ.rec, from which EXCLUDE is
        // then read. A handle that finds no competitor gives no line at all.
        if (!se::GetCompetitor(com) || (se::SER.serhideexcluded != 0 && se::COMQ.rec.EXCLUDE != 0)) {
            continue;
        }
        for (const se::ColRecord& col : columns) {
            if (!chosen(col)) {
                continue;
            }
            if (col.WHAT == se::kColRaces) {
                for (const se::RacRecord& race : races) {
                    if (se::GetResult(com, race.HANDLE)) {
                        Append(buffer, Piece(se::ResultCellText("t"), choice.separator));
                    }
                    // The separator is written even when the competitor has no result in the race.
                    // Without it the later cells of the line would move one column to the left.
                    Append(buffer, separator);
                }
                // The race cells look up other records, and CompetitorFieldText below takes no
                // handle but works on the current competitor, so that one is loaded again before
                // the next column.
                se::GetCompetitor(com);
            } else {
                Append(buffer, Piece(se::CompetitorFieldText("t", sv::Trimmed(col.SPEC.str())), choice.separator));
                Append(buffer, separator);
            }
        }
        // The separator after the last piece stays in front of the line end: with tabs, "Ann" and
        // "12" give Ann, tab, 12, tab, CR LF.
        Append(buffer, "\r\n");
    }
    if (buffer.size() > kBufferSize) {
        buffer.resize(kBufferSize);
    }
    // This must come after the last Append, which would otherwise strip the restored spaces. One
    // byte replaces one byte, so the length limited above does not change.
    std::replace(buffer.begin(), buffer.end(), kSpaceHolder, ' ');
    return buffer;
}

namespace {

struct ExportWindow {
    ExportChoice choice;
};

// Rows are listed in the order of choice.columns, so row n of the list is entry n - 1. OnAccepted
// relies on this when a tick changes.
void ShowColumns(Window& w, const ExportChoice& choice)
{
    std::vector<platform::ui::ListRow> rows;
    for (const ExportColumn& c : choice.columns) {
        platform::ui::ListRow row{{c.name}};
        row.tick = c.chosen ? 1 : 0;
        rows.push_back(std::move(row));
    }
    w.setListRows("CQ", rows);
}

void StoreChoice(const Window& w, ExportChoice& choice)
{
    const int radio = w.value("SEPARATOROPTION");
    // The radio's position is not the separator's number: radio 2 is Space (4) and radio 4 is
    // Other string (2). Entry 0 of the table only fills the place before radio 1, and a value
    // outside 1 to 4 gives Tab.
    choice.separator = radio >= 1 && radio <= 4 ? kSeparatorOfRadio[radio] : kTab;
    choice.otherSeparator = w.text("SEPARATOR");
    choice.titles = w.checked("INCTITLES");
}

void Preview(Window& w, ExportChoice& choice)
{
    // Separator and titles are read from the window first, so the preview shows the present
    // settings. The column ticks need no reading, since OnAccepted keeps them in `choice` as they
    // change.
    StoreChoice(w, choice);
    std::string text = BuildClipboardText(choice);
    // Only the preview loses its carriage returns; the clipboard text is built anew and keeps CR
    // LF.
    std::erase(text, '\r');
    w.setText("T", text);
}

std::string ViewName()
{
    static constexpr const char* kViews[] = {"Finishes (place/elapsed-time/finish-time/code)",
                                             "Corrected times",
                                             "Scored points",
                                             "Scored rank",
                                             "Race ratings",
                                             "Back calculated elapsed time (BCE)",
                                             "Back calculated rating  (BCR)",
                                             "Start times",
                                             "Flight assignments",
                                             "Start names",
                                             "Elapsed times",
                                             "Scored points (no codes)",
                                             "Scored rank (no codes)"};
    // Needs a view mode from 1 to 13, as the table has 13 names: mode 1 is the finishes, mode 13
    // the scored rank without codes. A new view mode needs its name added here at the same
    // position.
    return sv::Translate(kViews[se::ElapsedViewMode() - 1]);
}

std::string SortText()
{
    std::int32_t what = 0;
    std::string spec;
    se::GetViewColumn(se::SER.sersortcol, what, spec);
    std::string text = what == se::kColRaces ? sv::Translate("Race") : se::ColumnHeading(what, spec, true);
    // The second sort column is named only when it differs from the first and exists. This call
    // also overwrites `what` and `spec`, so the text for the first column must already be built.
    if (se::SER.sersortcol2 != se::SER.sersortcol && se::GetViewColumn(se::SER.sersortcol2, what, spec)) {
        text += " + " + (what == se::kColRaces ? sv::Translate("Race") : se::ColumnHeading(what, spec, true));
    }
    return text;
}

void Open(Window& w, ExportChoice& choice)
{
    sv::OnceMessage(
        sv::Translate("This facility allows you to export the main series view to the Windows clipboard") + " " +
            sv::Translate("from where it can be pasted into other applications.") + " " +
            sv::Translate("\r\n\r\nMicrosoft Excel (and other spreadsheets) is") + " " +
            sv::Translate("especially useful in this respect - clicking on a cell in Excel and then selecting "
                          "Edit+Paste or Ctrl+V will paste") +
            " " +
            sv::Translate("the results column by column and row by row into the sheet; enabling you to quickly "
                          "generate custom reports like tally") +
            " " +
            sv::Translate("number lists etc.  You should place the text into the clipboard using a Tab separator "
                          "for this to work with Excel."),
        sv::Translate("A note about exporting to the clipboard..."), "Export");
    // The setting holds the separator's number, not the radio's position, so the radio is found by
    // searching: a remembered 4 (Space) selects radio 2. A number that matches no entry leaves the
    // radios as they are.
    const int option = RememberedNumber("ExportSepOpt", kTab);
    for (int radio = 1; radio <= 4; ++radio) {
        if (kSeparatorOfRadio[radio] == option) {
            w.setValue("SEPARATOROPTION", radio);
        }
    }
    w.setPicture("SEPARATOR", "s20");
    w.setText("SEPARATOR", RememberedText("ExportSepStr2", ",**"));
    w.setChecked("INCTITLES", RememberedNumber("ExportIncTitles", 1) == 1);
    // Emptied first, so that opening the window again would not list the columns twice.
    choice.columns.clear();
    for (const se::ColRecord& col : ColumnsByRank()) {
        const std::string spec = sv::Trimmed(col.SPEC.str());
        std::string name =
            col.WHAT == se::kColRaces ? sv::Translate("Race columns") : se::ColumnHeading(col.WHAT, spec, true);
        // A column without a heading is listed under its spec, so that the user can still tell
        // which row it is.
        if (sv::IsBlank(name)) {
            name = spec;
        }
        // A column starts ticked when the series view shows it. Ticks changed here stay in
        // `choice` and are not written back to the column record.
        choice.columns.push_back({name, col.WHAT, spec, sv::IsYes(col.VIEW.str())});
    }
    ShowColumns(w, choice);
    w.setText("SORTSTR", SortText());
    w.setText("VIEWING", ViewName());
}

void CopyToClipboard(Window& w, ExportChoice& choice)
{
    StoreChoice(w, choice);
    platform::ui::SetClipboardText(sv::Trimmed(BuildClipboardText(choice)));
    sv::PlainMessage(sv::Translate("The exported text has been copied to the Windows clipboard.\r\n\r\nFrom another "
                                   "application use the Edit+Paste menu or Ctrl+V key to paste it into that "
                                   "application."));
    // The settings are remembered only on this path, so Cancel leaves the earlier ones in place.
    // The separator is stored by its number, as Open expects it, and the column ticks are not
    // stored.
    Remember("ExportSepOpt", std::to_string(choice.separator));
    Remember("ExportSepStr2", choice.otherSeparator);
    Remember("ExportIncTitles", choice.titles ? "1" : "0");
}

void OnAccepted(Window& w, ExportChoice& choice, const Event& ev)
{
    const std::string& c = ev.control;
    if (c == "OK") {
        CopyToClipboard(w, choice);
    } else if (c == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (c == "BUTTON3" || c == "BUTTON4") {
        // BUTTON3 ticks every column and BUTTON4 clears every one; the list is then filled again
        // to show it.
        for (ExportColumn& col : choice.columns) {
            col.chosen = c == "BUTTON3";
        }
        // Row numbers start at 1, and the range check keeps an event without a valid row from
        // reaching outside the list. The tick is copied from the window into `choice`, which
        // preview and export read.
        ShowColumns(w, choice);
    } else if (c == "CQ" && ev.number >= 1 && static_cast<std::size_t>(ev.number) <= choice.columns.size()) {
        choice.columns[static_cast<std::size_t>(ev.number) - 1].chosen = w.rowTicked("CQ", ev.number);
    }
}

} // namespace

int WinExport()
{
    ExportChoice choice;
    sv::Window w("WinExport");
    while (const Event ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            Open(w, choice);
            break;
        case EventKind::TabChanged:
            Preview(w, choice);
            break;
        case EventKind::Accepted:
            OnAccepted(w, choice, ev);
            break;
        default:
            break;
        }
    }
    // The export changes nothing in the series, so the result is the cancelled one even after a
    // copy, and the series window does not refresh.
    return platform::ui::kCancelled;
}

} // namespace km::exchange
