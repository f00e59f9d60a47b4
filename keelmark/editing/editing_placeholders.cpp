// Placeholders for the windows that are being built; each goes when its real body lands.
#include "keelmark/editing/edit_competitor.h"
#include "keelmark/editing/expression_window.h"
#include "keelmark/services/window_protocol.h"

namespace km::editing {

void ExprUI(std::string_view, std::string_view, std::size_t, std::string&) { km::services::WindowResponse = 2; }
void EditCompetitor(std::int32_t) { km::services::WindowResponse = 2; }

} // namespace km::editing
