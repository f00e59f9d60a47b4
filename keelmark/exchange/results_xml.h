#pragma once

// The results of the open series as an XML document for results services: the event, the
// published competitor columns and, per published group, its race counts, competitors, races with
// their starts, and results. The series is taken as last scored and shown: the current scoring
// system, the rank order (SORTQ) and the column table; nothing is rescored.

#include <string>
#include <vector>

namespace km::exchange {

// The document's lines, one element a line, for the group list of `serpubgroupvalues` and the
// races that `serpubincluderaces` and `serpubincludedrace` choose. Each line is also traced for the
// developer ("XML - " and the line).
std::vector<std::string> ResultsXmlLines();

// Writes the document into `fileName`, or into a fresh temporary file when it is "#". Gives the
// name written, blank after the file error was shown.
std::string ExportResultsXml(const std::string& fileName);

} // namespace km::exchange
