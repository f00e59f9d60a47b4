#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/services/slot.h"
#include "keelmark/services/uq.h"

namespace km::services {

// ---- Template strings of a publishing run -----------------------------------------------------

// One template string: its name (lower case, no leading blanks) and its value with every space
// stored as a backtick.
struct TemplateStringRecord {
    std::string SKEY;   // 40
    std::string SVALUE; // 100
};

// The template strings, in ascending byte order of SKEY. The template interpreter empties it at the
// start of every publishing run and fills it from the template's definition lines.
struct TemplateStringTable : RecordList<TemplateStringRecord> {
    static constexpr std::size_t kKeyWidth = 40;
    static constexpr std::size_t kValueWidth = 100;

    // Adds the current record in SKEY order, before any row of the same name, so that a name
    // defined again takes its latest value.
    void add();
    // The row of a name (cut at 40 characters; compared byte for byte), or nullptr.
    const TemplateStringRecord* find(std::string_view key) const;
};

extern TemplateStringTable GSTR;

// Takes a definition line of a template: its 2nd double-quoted field names the string, its 4th holds
// the value (`string.set "codes.title" "Scoring codes used"`).
void AddTemplateString(std::string_view line);
// The value of a template string with its spaces back, or `defaultText` as passed when the template
// defines none.
std::string TemplateString(std::string_view defaultText, std::string_view name);

// ---- HTML text --------------------------------------------------------------------------------

// "&", double quote, apostrophe, "<" and ">" as entities; every other character unchanged. Clipped,
// at most 2000 characters (never a broken entity); a byte 0xAC comes out as a space.
std::string HtmlEscape(std::string_view text);
// Every space as "&nbsp;"; at most 1000 characters (never a broken entity), clipped.
std::string SpacesToNbsp(std::string_view text);
// "&nbsp;" for a blank text, else the text unchanged.
std::string NbspIfBlank(std::string_view text);

// A data cell for a plain text (a value of the series): "<td>" + the escaped, clipped text (cut at
// 150 characters; "&nbsp;" when blank) + "</td>". When the template defines "<name>.td", the cell
// has that class.
std::string HtmlCell(std::string_view text, std::string_view name);
// The same cell in two parts, for a page that writes many cells of one column: the opening tag
// (with the column's class), made once; then, appended to `out`, the escaped text and "</td>".
std::string HtmlCellOpen(std::string_view name);
void AppendHtmlCellRest(std::string& out, std::string_view text);
// The same for content that is already HTML, built by the page code from escaped values (result
// cells with links and flag images); it goes into the cell as it is.
std::string HtmlMarkupCell(std::string_view html, std::string_view name);
// Its part after the opening tag (HtmlCellOpen), appended to `out`.
void AppendHtmlMarkupCellRest(std::string& out, std::string_view html);
// A heading cell: the template's value of `key` when it defines one, else `defaultHtml`; with the
// class the template defines as "<key>.th". The heading is HTML as the template or the page code
// wrote it (the page code escapes the series values it puts into a default).
std::string HtmlHeaderCell(std::string_view defaultHtml, std::string_view key);
// A link opening in a new window: <a href="address" target="_blank">text</a>, both escaped. A blank
// address gives the escaped text alone ("&nbsp;" when blank); a blank text gives "&nbsp;".
std::string HtmlLink(std::string_view address, std::string_view text);
// A web address as a link can use: blank stays blank, an address that starts with "http:" or
// "https:" (any case) stays as it is, anything else gets "http://" in front of its clipped text.
std::string EnsureHttp(std::string_view address);

// ---- Addresses from the series' patterns ------------------------------------------------------

// The flag picture of a nation: the series' pattern "serflagslink" with "*" replaced by the code,
// or the program's flag folder when the pattern is blank.
std::string FlagImageUrl(std::string_view code);
// A sailor's biography page: the pattern "serisaflink" with "*" replaced by the id, or the
// federation's biography page when the pattern is blank.
std::string SailorBioUrl(std::string_view id);
// The series options read here come through this reader: the series lies above this library, so the
// program's wiring connects it once.
extern Slot<std::string(std::string_view name)> SeriesOptionReader;
// The text of a series option ("serdatespec") through that reader.
std::string SeriesOptionText(std::string_view name);

// ---- Names in texts ---------------------------------------------------------------------------

// Replaces every `name` (between backticks) by the clipped value (STR2) of the first list row whose
// STR is the same name (SameText); an unknown name shows as `!ERR!name!ERR!`. Blanks, tabs and line
// ends come out as spaces; the result is left-justified, clipped, at most 1000 characters.
std::string ExpandBacktickNames(const UQ& list, std::string_view text);

} // namespace km::services
