#include "keelmark/view/other_instances.h"

namespace km::view {

// Placeholders until the other instances are built.
int BuildWindowsMenu(SeriesWindow&) { return 0; }
int RaiseOtherInstance(SeriesWindow&, const std::string&) { return 0; }
int StartInstanceNew(SeriesWindow&) { return 0; }
int StartInstanceProForma(SeriesWindow&) { return 0; }
int StartInstanceOpen(SeriesWindow&) { return 0; }

} // namespace km::view
