#pragma once

// The columns a competitor list shows, the same for the page and the CSV list: every published list
// column except the exclude column (a column with cells has a heading and a heading has cells; a
// column named "BLANK" keeps its cells under an empty heading), the short sail number after the
// sail number in short-number mode, and the published signature columns.

#include <string>
#include <vector>

#include "kmclist/competitor_model.h"
#include "kmclist/sort_order.h"

namespace kmclist {

enum class CellKind {
    Value,     // the competitor's value
    SailNo,    // the sail number, bold when another boat shares it
    ShortNo,   // its last 3 or 4 characters
    AltSailNo, // the alternative sail number, bold when another boat shares it
    Number,    // nett or total: one decimal
    Signature, // an empty cell to sign in
};

struct ShownColumn {
    CellKind kind = CellKind::Value;
    std::string heading; // as the list shows it (Windows-1252, not escaped)
    int keyColumn = 0;   // the model's column of the value
};

struct SignatureTitles {
    std::string signOut = "=== S i g n   O u t ===";
    std::string signIn = "=== S i g n   I n ===== ";
};

// With `signatures` the published signature columns follow (the page); without, they do not (CSV).
std::vector<ShownColumn> ShownColumns(const CompetitorModel& model, const SortState& state,
                                      const SignatureTitles* signatures);

// The text of one cell, without markup; `bold` says whether another competitor shares it.
std::string CellText(const CompetitorModel& model, const SortState& state, const ShownColumn& column,
                     const CompetitorRow& row, bool& bold);

// "###0.0": a number with one decimal; an empty or non-numeric text gives 0.0.
std::string OneDecimal(const std::string& text);

} // namespace kmclist
