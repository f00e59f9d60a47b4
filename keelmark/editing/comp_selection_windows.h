#pragma once

// The competitor selection windows: "Select competitors" edits a packed selection (the conditions a
// start, a prize or a page uses to pick competitors); "Selected competitors" lists the competitors a
// parsed selection picks.

#include <cstddef>
#include <string>

#include "keelmark/series/comexpr.h"

namespace km::editing {

// On OK `packed` holds the new packed selection, cut or blank-padded to `length`; otherwise it is
// unchanged. `caption` says what the selection is for ("These competitors will be seeded").
void comExprEditPacked(const std::string& caption, std::size_t length, std::string& packed);
// Lists the competitors that the parsed selection picks; changes nothing.
void comExprTest(km::series::ComExprList& conditions);

} // namespace km::editing
