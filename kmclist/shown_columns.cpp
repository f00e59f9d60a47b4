/*
 * Chooses the columns of the competitor list and makes the text of each cell under them.
 * ShownColumns turns the published list columns into cell kinds, and CellText then decides by that
 * kind what a row shows and whether it is bold. Both rely on the SortState, and the short numbers
 * on the sailno3 and sailno4 values that FillSortKeys stores in the model, so that call comes
 * first.
 */
#include "kmclist/shown_columns.h"

#include <charconv>
#include <cmath>

#include "kmclist/text.h"

namespace kmclist {
namespace {

// The row itself is told apart by its address, so `self` must be a row of `model.rows`: a copy
// would meet its own original and count as shared. Rows left out of the listed order are compared
// too.
bool AnyOther(const CompetitorModel& model, const CompetitorRow& self, int column, const std::string& value)
{
    for (const CompetitorRow& row : model.rows) {
        if (&row != &self && model.value(row, column) == value) {
            return true;
        }
    }
    return false;
}

bool AnyRow(const CompetitorModel& model, int column, const std::string& value)
{
    for (const CompetitorRow& row : model.rows) {
        if (model.value(row, column) == value) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<ShownColumn> ShownColumns(const CompetitorModel& model, const SortState& state,
                                      const SignatureTitles* signatures)
{
    const KeyColumns k = FindKeyColumns(model);
    std::vector<ShownColumn> shown;
    for (const ListColumn* column : model.listColumns()) {
        if (!column->publish) {
            continue;
        }
        const std::string key = Lower(column->SPEC);
        const int keyColumn = model.columnOf(key);
        // Number 0 means that the model has no such column. Without the test against 0, a list
        // column unknown to the model would equal a missing exclude column and be dropped.
        if (keyColumn != 0 && keyColumn == k.exclude) {
            continue;
        }
        ShownColumn c;
        c.keyColumn = keyColumn;
        c.heading = column->NAME == "BLANK" ? std::string() : column->NAME.empty() ? column->SPEC : column->NAME;
        if (keyColumn != 0 && keyColumn == k.sailno) {
            c.kind = CellKind::SailNo;
        } else if (keyColumn != 0 && keyColumn == k.altsailno) {
            c.kind = CellKind::AltSailNo;
        } else if (key == "nett" || key == "total") {
            c.kind = CellKind::Number;
        }
        shown.push_back(c);
        // The column given here holds the derived number, used to compare boats; CellText takes
        // the shown text from the sail number itself.
        if (c.kind == CellKind::SailNo && state.shortNumberMode != 0) {
            shown.push_back({CellKind::ShortNo, "Short No", state.shortNumberMode == 3 ? k.sailno3 : k.sailno4});
        }
    }
    if (signatures != nullptr) {
        if (model.signOut) {
            shown.push_back({CellKind::Signature, signatures->signOut, 0});
        }
        if (model.signIn) {
            shown.push_back({CellKind::Signature, signatures->signIn, 0});
        }
    }
    return shown;
}

std::string CellText(const CompetitorModel& model, const SortState& state, const ShownColumn& column,
                     const CompetitorRow& row, bool& bold)
{
    const KeyColumns k = FindKeyColumns(model);
    const std::string& value = model.value(row, column.keyColumn);
    bold = false;
    if (value.empty() && column.kind != CellKind::ShortNo) {
        return column.kind == CellKind::Number ? OneDecimal(value) : value; // nothing to share
    }
    switch (column.kind) {
    case CellKind::SailNo:
        bold = AnyOther(model, row, k.sailno, value) || AnyRow(model, k.altsailno, value);
        return value;
    case CellKind::AltSailNo:
        bold = AnyOther(model, row, k.altsailno, value) || AnyRow(model, k.sailno, value);
        return value;
    case CellKind::ShortNo: {
        // Shown as the last characters of the sail number; bold when another boat's short number is
        // the same (both compared as derived, so that short sail numbers compare too).
        const std::string& sailNo = model.value(row, k.sailno);
        // In mode 3 the sail number "K 12" shows " 12" but is compared as the trimmed "12", so it
        // is bold beside a boat numbered "12".
        const auto n = static_cast<std::size_t>(state.shortNumberMode);
        bold = AnyOther(model, row, column.keyColumn, value);
        return sailNo.size() > n ? sailNo.substr(sailNo.size() - n) : sailNo;
    }
    case CellKind::Number:
        return OneDecimal(value);
    case CellKind::Signature:
        return {};
    case CellKind::Value:
        break;
    }
    return value;
}

std::string OneDecimal(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    double number = 0;
    const char* first = trimmed.data();
    // std::from_chars accepts no leading plus sign. It leaves `number` at 0 when no number stands
    // there and ignores what follows one, so "+12.5 pts" gives 12.5.
    if (!trimmed.empty() && *first == '+') {
        ++first;
    }
    std::from_chars(first, trimmed.data() + trimmed.size(), number);
    // Halves round away from zero, as points are rounded on paper (3.25 gives 3.3).
    number = std::round(number * 10) / 10;
    char buffer[400]; // the widest double written out in full
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 1);
    std::string out(buffer, result.ptr);
    // -0.04 rounds to minus zero, which would be written with its sign.
    return out == "-0.0" ? "0.0" : out;
}

} // namespace kmclist
