#include "keelmark/view/refresh.h"

namespace km::view {

// Placeholders until the grid and property bar are built.
int RefreshView(SeriesWindow&) { return 0; }
int ShowSaveStatus(SeriesWindow&) { return 0; }
int BuildGridRows(SeriesWindow&) { return 0; }
int BuildListFormat(SeriesWindow&) { return 0; }
int FillPropertyBar(SeriesWindow&) { return 0; }
int AddScoringSystemProperties(SeriesWindow&) { return 0; }
int LayoutView(SeriesWindow&) { return 0; }
int ShowSelection(SeriesWindow&) { return 0; }
int HighlightSelectedRow(SeriesWindow&) { return 0; }
int SelectCompetitorRow(SeriesWindow&) { return 0; }
std::int32_t GetSelectedCompetitor(SeriesWindow& sw) { return sw.selectedCompetitor; }
std::int32_t GetSelectedRace(SeriesWindow& sw) { return sw.selectedRace; }

} // namespace km::view
