#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace km::publishing {

struct PublishRun;

// Turns one template into a published page: the one entry that starts a publishing run. The run it
// makes is handed to every step: the template pass fills its HTMLQ, then the destination window and
// the publish runner deliver it. A blank name means the TEMPLATENAMEQ row chosen in the Publish
// menu (`chosenRow`, from 1).
void PublishFromTemplate(std::string_view templateFile, long chosenRow = 0);

// Appends the lines of a template file to `lines`, resolving its includes.
void ReadTemplateFile(std::vector<std::string>& lines, std::string_view fileName);

// The line with its template variables filled in.
std::string ExpandTemplateVars(std::string_view line);

// Appends a template line to the run's page with its variables filled in, unless an image or script
// source of it comes out empty; the run keeps the line to fill it in again.
void AddFilledLine(PublishRun& run, std::string_view templateLine);
// Fills the page's template lines in again with the values as they are now (the event name and
// venue given after the page was written); every other line of the page stays as it is.
void RefillTemplateVariables(PublishRun& run);

} // namespace km::publishing
