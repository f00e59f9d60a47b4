#pragma once

namespace km::publishing {

// Publishing as a fresh process has it: no template, style or script lists read. A publishing run
// keeps its own state in the run object, so there is none of it to reset.
void ResetPublishing();

} // namespace km::publishing
