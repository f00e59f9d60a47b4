/*
 * Trades the open series' large tables for empty ones on construction and restores them by copy or
 * by move, with the settings copied either way.
 */
#include "keelmark/series/set_aside_series.h"

#include <utility>

namespace km::series {

SetAsideSeries::SetAsideSeries()
    : order_(SORTQ), columns_(COLQ), setAsideColumns_(KOLQ), options_(SER), systems_(SCRQ), changed_(SeriesChanged)
{
    // The members start empty with their handle keys, so the swap leaves the globals that key
    // order.
    std::swap(competitors_, COMQ);
    std::swap(races_, RACQ);
    std::swap(results_, RESQ);
}

void SetAsideSeries::PutBack()
{
    COMQ = competitors_;
    RACQ = races_;
    RESQ = results_;
    PutBackSettings();
}

void SetAsideSeries::MoveBack()
{
    COMQ = std::move(competitors_);
    RACQ = std::move(races_);
    RESQ = std::move(results_);
    PutBackSettings();
}

void SetAsideSeries::PutBackSettings() const
{
    SORTQ = order_;
    COLQ = columns_;
    KOLQ = setAsideColumns_;
    SER = options_;
    SCRQ = systems_;
    SeriesChanged = changed_;
}

} // namespace km::series
