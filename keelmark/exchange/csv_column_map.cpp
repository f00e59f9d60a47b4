/*
 * Works out which import target each CSV column gets and remembers the choice under a settings key
 * made from the column's name. Names go from the header line through ProposeCsvMap, which looks
 * each one up. GuessUnmapped, IgnoreUnmapped or a choice made by the caller then settle entries
 * still "Not mapped", until CsvMapComplete holds. RememberCsvMap writes with the CsvMapKey that
 * MapCsvField reads with, so a change to the key rule loses touch with the targets already stored.
 */
#include "keelmark/exchange/csv_column_map.h"

#include <algorithm>
#include <cmath>

#include "keelmark/series/comp_fields.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"

namespace km::exchange {
namespace {

namespace sv = km::services;
namespace se = km::series;

constexpr std::string_view kSection = "CSVMap";

std::string WithoutTrailingBlanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
}

bool SpecialInSettings(unsigned char c)
{
    // "%" is encoded as well, so that two headings cannot share a key: "=" becomes "%3D", while a
    // heading "%3D" becomes "%253D".
    return c < 0x20 || c == 0x7F || c == '=' || c == '[' || c == ']' || c == ';' || c == '#' || c == '%';
}

// A name made of text: no control character but tab and line breaks, and none of the bytes that
// Windows-1252 leaves without a character. Bytes of a file that is not text make names that are not.
bool IsTextName(std::string_view name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, a signed char of 0x80 or more would be negative and count as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        const bool control = (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F;
        return control || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    });
}

} // namespace

std::vector<std::string> CsvColumnNames(const CsvLine& header)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < header.fieldCount(); ++i) {
        const std::string_view field = header.field(i);
        names.push_back(sv::IsBlank(field) ? std::string(kBlankColumn) : sv::LeftJustify(field));
    }
    // Only the end is trimmed. A blank column between named ones keeps its place, so that entry i
    // of the map stays column i of the file: "A,,B" gives "A", "BLANK", "B".
    while (!names.empty() && sv::SameText(names.back(), kBlankColumn)) {
        names.pop_back();
    }
    return names;
}

std::string CsvMapKey(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string key;
    for (const char c : WithoutTrailingBlanks(name)) {
        const auto byte = static_cast<unsigned char>(c);
        if (SpecialInSettings(byte)) {
            key += '%';
            key += kHex[byte >> 4];
            key += kHex[byte & 0x0F];
        } else {
            key += c;
        }
    }
    return key;
}

std::string MapCsvField(std::string_view name, bool raceColumns)
{
    const std::string v = sv::GetSetting(std::string(kSection), CsvMapKey(name), std::string(kNotMapped));
    if (v.starts_with("HelmName-") || v.starts_with("CrewName-")) {
        return v;
    }
    // Tested before the field keys, so with race columns a stored value that reads as a number is
    // a race: 3 gives "R3". Zero stands for no race and falls through.
    if (raceColumns) {
        if (const double race = sv::TextToReal(v); race != 0) {
            return "R" + sv::NumberText(race);
        }
    }
    if (se::IsCompFieldKey(v) != 0) {
        return v;
    }
    return std::string(kNotMapped);
}

CsvColumnMap ProposeCsvMap(const std::vector<std::string>& names, bool raceColumns)
{
    CsvColumnMap map;
    for (const std::string& name : names) {
        map.push_back({name, name == kBlankColumn ? std::string(kIgnore) : MapCsvField(name, raceColumns)});
    }
    return map;
}

bool IsNotMapped(std::string_view target)
{
    return sv::SameText(target, kNotMapped);
}

void GuessUnmapped(CsvColumnMap& map, const std::function<std::string(const std::string& name)>& guess)
{
    for (CsvMapEntry& entry : map) {
        if (IsNotMapped(entry.to)) {
            if (std::string guessed = guess(entry.from); !sv::IsBlank(guessed)) {
                entry.to = std::move(guessed);
            }
        }
    }
}

void IgnoreUnmapped(CsvColumnMap& map)
{
    for (CsvMapEntry& entry : map) {
        if (IsNotMapped(entry.to)) {
            entry.to = std::string(kIgnore);
        }
    }
}

bool CsvMapComplete(const CsvColumnMap& map)
{
    // An empty map counts as complete.
    return std::none_of(map.begin(), map.end(), [](const CsvMapEntry& e) { return IsNotMapped(e.to); });
}

void RememberCsvMap(const CsvColumnMap& map)
{
    for (const CsvMapEntry& entry : map) {
        if (!IsTextName(entry.from)) {
            continue; // no settings key is made of bytes that are not text
        }
        // "IGNORE" is written like any other target. Columns of the same name share one key,
        // written in map order.
        sv::PutSetting(std::string(kSection), CsvMapKey(entry.from), WithoutTrailingBlanks(entry.to));
    }
}

std::string MapMenuTitle(const CsvMapEntry& entry)
{
    return "Map CSV field \"" + WithoutTrailingBlanks(entry.from) + "\" to...";
}

} // namespace km::exchange
