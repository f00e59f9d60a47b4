/*
 * Copies the scoring state into members on construction and writes it back on request. The
 * editor's response decides: a completed window keeps its changes, any other is undone by Restore.
 * The object must therefore be created before the first edit, and restoring relies on the results
 * keeping their number and order.
 */
#include "keelmark/editing/scoring_snapshot.h"

#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"

namespace km::editing {

namespace se = km::series;

ScoringSnapshot::ScoringSnapshot()
{
    se::CopyScoringSystemList(se::SCRQ, systems_);
    se::CopyCodeList(se::SCRCODEQ, codes_);
    for (long i = 1; i <= se::RESQ.records(); ++i) {
        resultCodes_.push_back(se::RESQ.at(i).CODE.str());
    }
    topSystem_ = se::SER.serscoringhandle;
    seriesChanged_ = se::SeriesChanged;
}

void ScoringSnapshot::Restore() const
{
    se::CopyScoringSystemList(systems_, se::SCRQ);
    se::CopyCodeList(codes_, se::SCRCODEQ);
    // The editors add and remove no results, so each result is where it was.
    if (static_cast<std::size_t>(se::RESQ.records()) == resultCodes_.size()) {
        for (long i = 1; i <= se::RESQ.records(); ++i) {
            const std::string& code = resultCodes_[static_cast<std::size_t>(i - 1)];
            // An exact comparison, so a change of case is undone too, while unchanged results are
            // not written again.
            if (se::RESQ.at(i).CODE.str() != code) {
                se::RESQ.change(i, [&](se::ResRecord& r) { r.CODE = code; });
            }
        }
    }
    se::SER.serscoringhandle = topSystem_;
    se::SeriesChanged = seriesChanged_;
}

bool ScoringSnapshot::RestoreUnlessCompleted(int response) const
{
    if (response == platform::ui::kCompleted || km::services::HarvestMode) {
        return false;
    }
    Restore();
    // Follows Restore, so that it works from the systems just put back.
    se::InheritFleetSettings();
    return true;
}

} // namespace km::editing
