#pragma once

// The style lines of the competitor list page: those of the series' style file, found in the
// user's styles folder or else in the styles folder beside the program, unless the user asks for the
// page's own lines.

#include <string>
#include <vector>

namespace kmclist {

// The publishing styles name the series' list font as the variable `view.fontface` (in backticks):
// the lines of a style file carry `fontFace` in its place.
std::vector<std::string> StyleLines(const std::string& styleName, const std::string& stylesFolder,
                                    const std::string& programFolder, bool useDefault, const std::string& fontFace);

} // namespace kmclist
