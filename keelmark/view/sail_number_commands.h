#pragma once

// The series window's way into the sail-number wizard (Tools menu, F11 and the toolbar button).

#include "keelmark/view/series_window.h"

namespace km::view {

// Runs the wizard until the user stops: after each recorded result the view shows finishes, is
// refreshed and the wizard opens again straight at the sail-number page.
int SailNumberWizardCommand(SeriesWindow& sw);

} // namespace km::view
