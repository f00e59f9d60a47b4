#pragma once

namespace km::publishing {

// Writes HTMLQ to its file with the chosen style and effects and delivers it to the chosen
// destination. 0 when the run may go on (also after a delivery failure it has reported), 1 when
// writing the file failed.
int PublishRunner();

}  // namespace km::publishing
