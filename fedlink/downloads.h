#pragma once

// Every reply of the federation's data feed (events by day or by id, persons by id or by name)
// arrives as a file. The callers learn the outcome only from whether the file exists afterwards.

#include <string>

namespace fedlink {

// Downloads `address` into `file`. The file is deleted first and exists afterwards only when the
// download completed; a download given up leaves no file, not even part of one. Always 0.
int Urldownload_And_Delete_From_Cache(const std::string& address, const std::string& file);

} // namespace fedlink
