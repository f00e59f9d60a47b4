#pragma once

// The "ISAF XRR" window that the template command html.isafwiz opens: the event, class and
// competitors of a World Sailing results document, whose lines then go to the run's page.

#include <cstdint>
#include <string>

namespace km::publishing {

struct PublishRun;

// 1 when the document's lines were added to the run's page, 2 when the window was cancelled.
std::int32_t WinSaveISAFToHTML(PublishRun& run);

// The test submission's upload code ("DRYPASS", or blank), kept for the rest of the program's run;
// the reset forgets it.
std::string& XrrUploadCode();
void ResetXrrWindow();

} // namespace km::publishing
