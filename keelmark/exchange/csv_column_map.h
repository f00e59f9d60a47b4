#pragma once

// The column map of the CSV imports: one entry per column of the file's header line, saying what
// the column is imported to. Targets are "Not mapped" (no decision yet), "IGNORE", a competitor
// field key, and the targets of one import alone (race columns "R<n>", name parts, result parts).
//
// The settings section "CSVMap" remembers, per column name, the target it was last imported to, so
// that every import proposes it again. Column names come from the file: the settings key made of a
// name holds no character that the settings file gives a meaning ("=", "[", "]", ";", "#", "%",
// line breaks and other control characters are written as "%" and two hexadecimal digits), so any
// heading is stored safely and maps back to its own column.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/exchange/csv_reader.h"

namespace km::exchange {

inline constexpr std::string_view kNotMapped = "Not mapped";
inline constexpr std::string_view kIgnore = "IGNORE";
inline constexpr std::string_view kBlankColumn = "BLANK";

struct CsvMapEntry {
    std::string from; // the column's name, or "BLANK"
    std::string to;   // the target
};
using CsvColumnMap = std::vector<CsvMapEntry>;

// The column names of a header line: "BLANK" for a blank field, else the field without leading
// blanks; unnamed columns at the end are dropped.
std::vector<std::string> CsvColumnNames(const CsvLine& header);

// The settings key of a column name (trailing blanks removed, special characters encoded).
std::string CsvMapKey(std::string_view name);

// The remembered target of a column proposed again: name parts always, race columns "R<n>" when
// `raceColumns`, competitor field keys; anything else "Not mapped".
std::string MapCsvField(std::string_view name, bool raceColumns);

// One entry per name: "IGNORE" for "BLANK", else MapCsvField.
CsvColumnMap ProposeCsvMap(const std::vector<std::string>& names, bool raceColumns);

bool IsNotMapped(std::string_view target);
// Every entry still "Not mapped" gets `guess` of its name (a blank guess leaves it).
void GuessUnmapped(CsvColumnMap& map, const std::function<std::string(const std::string& name)>& guess);
// Every entry still "Not mapped" becomes "IGNORE".
void IgnoreUnmapped(CsvColumnMap& map);
// True when no entry is "Not mapped" any more.
bool CsvMapComplete(const CsvColumnMap& map);

// Writes every entry to "CSVMap" (after an import has completed), except those whose column name
// holds a byte that is no text (a control character other than tab and line breaks, or a byte
// Windows-1252 has no character for).
void RememberCsvMap(const CsvColumnMap& map);

// The first item of a column's map pop-up: Map CSV field "<name>" to...
std::string MapMenuTitle(const CsvMapEntry& entry);

} // namespace km::exchange
