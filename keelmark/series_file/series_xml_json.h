#pragma once

// The series as an XML document (root element keelmark-data, ISO-8859-1) and as a JSON document
// (UTF-8), for other programs to read: the records of the series file in the same order with the
// same keys and values, grouped into sections (header, globals, scoring-systems, ui-recs, prizes,
// competitors, races, results, columns), the handles lifted onto the enclosing element or object
// key, blank values written too, the scoring codes as separate records, no extra records.
//
// Both are well-formed documents that standard parsers read back to the series' texts: in XML the
// characters that ISO-8859-1 lacks are numeric character references, in JSON every text is UTF-8,
// no object holds a key twice (the starts of a race are numbered, a code that a system holds twice
// gets a number after it) and no line is ever cut.

#include <string>
#include <string_view>

namespace km::series_file {

// 0 on success, otherwise the file error (shown to the user).
long SaveSeriesAsXml(const std::string& fileName);
long SaveSeriesAsJson(const std::string& fileName);

// A Windows-1252 text as the JSON document writes it (UTF-8, escaped).
std::string JsonText(std::string_view cp1252);

} // namespace km::series_file
