#pragma once

// The style lines of the competitor list page: those of the series' style file, found in the
// user's styles folder or else in the styles folder beside the program, unless the user asks for the
// page's own lines.

#include <string>
#include <vector>

namespace kmclist {

std::vector<std::string> StyleLines(const std::string& styleName, const std::string& stylesFolder,
                                    const std::string& programFolder, bool useDefault);

} // namespace kmclist
