#include "keelmark/view/cell_editing.h"

namespace km::view {

// Placeholders until cell editing is built.
int EditCellInPlace(SeriesWindow&) { return 0; }
int CutCell(SeriesWindow&) { return 0; }
int CopyCell(SeriesWindow&) { return 0; }
int PasteCell(SeriesWindow&) { return 0; }

} // namespace km::view
