#include "keelmark/editing/new_series.h"

namespace km::editing {

// Placeholders until the windows are built.
int NewSeries() { return 1; }
void ProFormaOptions() {}

} // namespace km::editing
