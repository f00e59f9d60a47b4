#include "keelmark/editing/edit_start.h"

#include "keelmark/series/tables.h"

namespace km::editing {

// Placeholders until the window is built.
void EditStart(km::series::StartList&, long, std::int32_t, const std::string&) {}
void EditStart(km::series::StartList&, long, std::int32_t, const std::string&, ResultTimeUndo&) {}

void UndoResultTimes(ResultTimeUndo& undo)
{
    using namespace km::series;
    for (auto change = undo.rbegin(); change != undo.rend(); ++change) {
        if (GetResult(change->comHandle, change->raceHandle)) {
            RESQ.rec.STARTTIME = change->startTime;
            RESQ.rec.ELAPSED = change->elapsed;
            RESQ.put();
        }
    }
    undo.clear();
}

} // namespace km::editing
