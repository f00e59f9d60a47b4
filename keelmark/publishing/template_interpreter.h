#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace km::publishing {

// Turns one template into a published page: the one entry that starts a publishing run. The run it
// makes is handed to every step: the template pass fills its HTMLQ, then the destination window and
// the publish runner deliver it. A blank name means the TEMPLATENAMEQ row chosen in the Publish
// menu (`chosenRow`, from 1).
void PublishFromTemplate(std::string_view templateFile, long chosenRow = 0);

// Appends the lines of a template file to `lines`, resolving its includes.
void ReadTemplateFile(std::vector<std::string>& lines, std::string_view fileName);

// The line with its template variables filled in.
std::string ExpandTemplateVars(std::string_view line);

} // namespace km::publishing
