// Placeholders for the windows that are being built; each goes when its real body lands.
#include "keelmark/editing/edit_competitor.h"
#include "keelmark/services/window_protocol.h"

namespace km::editing {

void EditCompetitor(std::int32_t) { km::services::WindowResponse = 2; }

} // namespace km::editing
