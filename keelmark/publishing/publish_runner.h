#pragma once

namespace km::publishing {

struct PublishRun;

// Writes the run's page (HTMLQ) to its file with the chosen style and effects and delivers it to
// the chosen destination. 0 when the run may go on (also after a delivery failure it has reported),
// 1 when writing the file failed or the file named is a series file (which a page never replaces).
int PublishRunner(PublishRun& run);

// Stores the run's PublishFile under the series option of every form whose writer ran in the run.
void RememberFormPath(const PublishRun& run);

} // namespace km::publishing
