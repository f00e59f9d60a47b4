// Placeholders for the publishing steps that are being built; each goes when its real body lands.
#include "keelmark/publishing/results_page.h"
#include "keelmark/services/window_protocol.h"

namespace km::publishing {

void ResultsPageWiz() { km::services::WindowResponse = 2; }

}  // namespace km::publishing
