/*
 * Defines the one switch that all including code shares, initially off.
 */
#include "keelmark/services/edit_next.h"

namespace km::services {

bool GEDITNEXT = false;

} // namespace km::services
