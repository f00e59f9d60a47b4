#pragma once

namespace km::publishing {

// Publishing as a fresh process has it: no page being written, no run under way, no template,
// style or script lists read.
void ResetPublishing();

} // namespace km::publishing
