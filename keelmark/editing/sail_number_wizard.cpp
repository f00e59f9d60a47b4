#include "keelmark/editing/sail_number_wizard.h"

namespace km::editing {

// Placeholder until the wizard is built.
int SailNoTool(bool) { return 1; }

} // namespace km::editing
