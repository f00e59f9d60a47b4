#pragma once

// The scoring's reading of the columns that the walk preparing the results takes of them
// (keelmark/series/result_columns.h): each result as the facts a run makes its rows of
// (result_rows.h). Each group's run finds where its results lie from the handles and makes its rows
// from the facts, instead of reading the records again. A run reads a stale points text and discard
// mark as cleared (`readWithStaleCleared`).

#include "keelmark/scoring/result_rows.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series/tables.h"

namespace km::scoring {

class PreparedResults : public series::ResultColumns {
public:
    // The facts of the result at RESQ position p; its code is a view of a text kept here.
    ResultFacts facts(long p) const;
    // The facts of `res`, the result at RESQ position p, with a stale points text and discard mark
    // read as cleared.
    ResultFacts readWithStaleCleared(long p, const series::ResRecord& res) const;
};

} // namespace km::scoring
