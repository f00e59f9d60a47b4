#pragma once

// The "Test expression" window: edit an expression and try it on values typed for its variables.

#include <cstddef>
#include <string>
#include <string_view>

namespace km::editing {

// On OK `expression` holds the edited expression, cut or blank-padded to `length`; on Cancel it is
// unchanged. Either way the variable list keeps the values last tested. `context` says where the
// expression is used; `helpKey` names the help the window's help button points to.
void ExprUI(std::string_view context, std::string_view helpKey, std::size_t length, std::string& expression);

} // namespace km::editing
