#include "keelmark/view/series_view.h"

namespace km::view {

// Placeholders until the series window is built.
int SeriesView() { return 0; }
int UpdateTitleAndMenus(SeriesWindow&) { return 0; }
int BuildPublishMenu(SeriesWindow&) { return 0; }

} // namespace km::view
