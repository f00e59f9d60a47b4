#pragma once

// The open series set aside while other series files are read into the global tables, and put back
// whole afterwards: the competitors, races and results, the rank order, the columns, the series
// options, the scoring systems (their current record included, whose points places a reader may
// change) and the series-changed flag.
//
// The competitor, race and result tables are moved out, not copied, so that setting a large series
// aside costs nothing; the global tables are left empty, in their usual key order. The rest is
// copied and stays in place.

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"

namespace km::series {

class SetAsideSeries {
public:
    SetAsideSeries(); // takes the open series now
    // Puts everything back as it was taken; what the tables hold at that moment is dropped. Safe to
    // call more than once: each call puts back the same series.
    void PutBack();
    // The same for one last time: the competitor, race and result tables are moved back, not copied,
    // and this object keeps none of them.
    void MoveBack();

    // The tables as they were taken, read only.
    const Table<ComRecord>& competitors() const { return competitors_; }
    const Table<RacRecord>& races() const { return races_; }
    const Table<ResRecord>& results() const { return results_; }

private:
    void PutBackSettings() const;

    Table<ComRecord> competitors_{ComByHandle};
    Table<RacRecord> races_{RacByHandle};
    Table<ResRecord> results_{ResByHandles};
    Table<SortRecord> order_;
    Table<ColRecord> columns_;
    Table<ColRecord> setAsideColumns_;
    SeriesOptions options_;
    ScrList systems_;
    bool changed_ = false;
};

} // namespace km::series
