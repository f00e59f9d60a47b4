/*
 * Builds pieces of HTML pages: escaped text, table cells, links and addresses. AddTemplateString
 * fills the shared table GSTR, and the cell functions look there for class names and replacement
 * headings, so the template must be loaded before cells are built. Addresses for flags and sailors
 * come from patterns read through SeriesOptionReader, with fixed addresses when a pattern is
 * blank. Plain text is escaped on its way into a cell or link, while text passed as HTML goes in
 * as it stands and must already be valid markup.
 */
#include "keelmark/services/html.h"

#include <algorithm>
#include <utility>

#include "keelmark/services/slot.h"
#include "keelmark/services/text.h"
#include "platform/files/markup_text.h"

namespace km::services {

TemplateStringTable GSTR;
// SeriesOptionText reads through this slot, so both the address patterns and the series' date
// order depend on its being connected.
Slot<std::string(std::string_view name)> SeriesOptionReader("series option reader");

namespace {

// The cell width counts characters before escaping, so a finished cell can be longer; the &nbsp;
// and expansion widths count the finished text.
constexpr std::size_t kCellWidth = 150;
constexpr std::size_t kEscapedWidth = 2000;
constexpr std::size_t kNbspWidth = 1000;
constexpr std::size_t kExpandWidth = 1000;
// Blanks and line ends inside a text whose names are expanded; they come back as spaces.
constexpr char kBlankCarrier = static_cast<char>(0xA4);

constexpr std::string_view kFlagFolder = "https://www.keelmark.org/flags/small/";
constexpr std::string_view kBioPage = "http://www.sailing.org/bio.asp?ID=";

// Appends a whole piece when it fits within `width`; false (and nothing appended) when it does not,
// so that a cut never leaves half an entity behind.
bool AppendWhole(std::string& out, std::string_view piece, std::size_t width)
{
    if (out.size() + piece.size() > width) {
        return false;
    }
    out.append(piece);
    return true;
}

// Template values are stored with backticks in place of spaces, because Clip would remove real
// spaces at their end. Readers therefore clip first and convert afterwards.
std::string BackticksToSpaces(std::string text)
{
    std::replace(text.begin(), text.end(), '`', ' ');
    return text;
}

std::string LookupKey(std::string_view name)
{
    // The same cut and lower case as for stored keys, so names match in any case, and names that
    // differ only beyond the key width share one entry.
    return Lower(name.substr(0, std::min(name.size(), TemplateStringTable::kKeyWidth)));
}

// The class attribute of a cell when the template defines "<name><suffix>", else nothing.
std::string ClassAttribute(std::string_view name, std::string_view suffix)
{
    const std::string key = LookupKey(LeftJustify(name) + std::string(suffix));
    const TemplateStringRecord* row = GSTR.find(key);
    // Only a missing entry leaves the attribute out; an entry with an empty value still gives an
    // empty class.
    if (row == nullptr) {
        return {};
    }
    return " class=\"" + BackticksToSpaces(Clip(row->SVALUE)) + "\"";
}

std::string Cell(std::string_view tag, std::string_view content, std::string_view name, std::string_view suffix)
{
    std::string out = "<" + std::string(tag) + ClassAttribute(name, suffix) + ">";
    out += content;
    out += "</" + std::string(tag) + ">";
    return out;
}

} // namespace

// ---- Template strings -------------------------------------------------------------------------

void TemplateStringTable::add()
{
    TemplateStringRecord row = rec;
    row.SKEY = Clip(row.SKEY.substr(0, std::min(row.SKEY.size(), kKeyWidth)));
    row.SVALUE = Clip(row.SVALUE.substr(0, std::min(row.SVALUE.size(), kValueWidth)));
    // Rows stay sorted by key, which the binary search in find needs. A repeated key goes in front
    // of its equals, and find returns the first of them, so the entry added last wins.
    const auto at = std::lower_bound(rows.begin(), rows.end(), row.SKEY,
                                     [](const TemplateStringRecord& r, const std::string& k) { return r.SKEY < k; });
    rows.insert(at, std::move(row));
}

// The key must already be in lower case, as LookupKey gives it, for it is only cut and clipped
// here. The pointer leads into the rows, so use it before the next add; it is null when nothing
// matches.
const TemplateStringRecord* TemplateStringTable::find(std::string_view key) const
{
    key = key.substr(0, std::min(key.size(), kKeyWidth));
    const std::string clipped = Clip(key);
    const auto at = std::lower_bound(rows.begin(), rows.end(), clipped,
                                     [](const TemplateStringRecord& r, const std::string& k) { return r.SKEY < k; });
    return at != rows.end() && at->SKEY == clipped ? &*at : nullptr;
}

void AddTemplateString(std::string_view line)
{
    // Splitting at the quotes puts the first quoted text in field 2 and the second in field 4: a
    // line "Title" = "Race results" stores the key title with the value Race`results.
    GSTR.rec.SKEY = Lower(Trimmed(FieldAt("\"", line, 2)));
    std::string value = FieldAt("\"", line, 4);
    std::replace(value.begin(), value.end(), ' ', '`');
    GSTR.rec.SVALUE = value;
    GSTR.add();
}

std::string TemplateString(std::string_view defaultText, std::string_view name)
{
    const TemplateStringRecord* row = GSTR.find(LookupKey(Clip(name)));
    // The default stands in only for a missing entry and is returned unchanged, backticks
    // included; an entry with an empty value gives an empty text.
    if (row == nullptr) {
        return std::string(defaultText);
    }
    return BackticksToSpaces(Clip(row->SVALUE));
}

// ---- HTML text --------------------------------------------------------------------------------

std::string HtmlEscape(std::string_view text)
{
    // The character is taken by reference because the view returned for a plain character points
    // at it; a copy would be gone before the view is used.
    return BuildByPieces(text, kEscapedWidth, PieceOverflow::LeaveOut, [](const char& c) {
        const std::string_view entity = platform::files::MarkupEntity(c);
        return entity.empty() ? std::string_view(&c, 1) : entity;
    });
}

std::string SpacesToNbsp(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Each blank takes six characters, so of a text of blanks 166 fit (996) and the next would
        // make 1002. The loop stops there instead of trying shorter characters, which would close
        // up the words around a lost blank.
        if (!AppendWhole(out, c == ' ' ? std::string_view("&nbsp;") : std::string_view(&c, 1), kNbspWidth)) {
            break;
        }
    }
    return Clip(out);
}

std::string NbspIfBlank(std::string_view text)
{
    return IsBlank(text) ? std::string("&nbsp;") : std::string(text);
}

std::string HtmlCell(std::string_view text, std::string_view name)
{
    std::string out = HtmlCellOpen(name);
    AppendHtmlCellRest(out, text);
    return out;
}

// Leaves the cell open: one of the two Rest functions must follow, as they write the content and
// the closing tag.
std::string HtmlCellOpen(std::string_view name)
{
    return "<td" + ClassAttribute(name, ".td") + ">";
}

void AppendHtmlCellRest(std::string& out, std::string_view text)
{
    // Cutting before escaping means that the limit can never split an entity.
    const std::string_view cut = text.substr(0, std::min(text.size(), kCellWidth));
    // When nothing but blanks is found, npos + 1 wraps round to 0.
    const std::string_view clipped = cut.substr(0, cut.find_last_not_of(' ') + 1); // none: empty
    // Escaping neither makes nor removes a blank, so the escaped text is blank when this one is.
    if (IsBlank(clipped)) {
        out += "&nbsp;";
    } else {
        platform::files::AppendEscapedHtml(out, clipped);
    }
    out += "</td>";
}

std::string HtmlMarkupCell(std::string_view html, std::string_view name)
{
    std::string out = HtmlCellOpen(name);
    AppendHtmlMarkupCellRest(out, html);
    return out;
}

void AppendHtmlMarkupCellRest(std::string& out, std::string_view html)
{
    // Neither cut nor escaped: a cut could end inside a tag, and escaping would show the tags as
    // text.
    const std::string_view clipped = html.substr(0, html.find_last_not_of(' ') + 1); // none: empty
    if (IsBlank(clipped)) {
        out += "&nbsp;";
    } else {
        out += clipped;
    }
    out += "</td>";
}

std::string HtmlHeaderCell(std::string_view defaultHtml, std::string_view key)
{
    const TemplateStringRecord* row = GSTR.find(LookupKey(LeftJustify(key)));
    std::string text = row != nullptr ? Clip(row->SVALUE) : std::string(defaultHtml);
    // Clipping comes before the backticks turn into spaces, so spaces the template asked for at
    // the end survive. A heading of backticks alone turns blank here and then becomes &nbsp;.
    text = BackticksToSpaces(Clip(std::string_view(text).substr(0, std::min(text.size(), kCellWidth))));
    return Cell("th", NbspIfBlank(text), key, ".th");
}

std::string HtmlLink(std::string_view address, std::string_view text)
{
    // Without an address the text stands unlinked; an address without text gives only &nbsp;, as
    // there would be nothing to click.
    if (IsBlank(address)) {
        return NbspIfBlank(platform::files::EscapeHtml(text));
    }
    if (IsBlank(text)) {
        return "&nbsp;";
    }
    return "<a href=\"" + platform::files::EscapeHtml(Clip(EnsureHttp(address))) + "\" target=\"_blank\">" +
           platform::files::EscapeHtml(Clip(text)) + "</a>";
}

std::string EnsureHttp(std::string_view address)
{
    if (IsBlank(address)) {
        return std::string(address);
    }
    // Six characters are enough for the longer of the two prefixes, "https:".
    const std::string start = Lower(LeftJustify(address).substr(0, 6));
    if (start.starts_with("http:") || start.starts_with("https:")) {
        return std::string(address);
    }
    return "http://" + Clip(address);
}

// ---- Addresses from the series' patterns ------------------------------------------------------

std::string FlagImageUrl(std::string_view code)
{
    const std::string pattern = Clip(SeriesOptionText("serflagslink"));
    if (IsBlank(pattern)) {
        return std::string(kFlagFolder) + Clip(code) + ".jpg";
    }
    return ReplaceChar(Clip(code), "*", pattern);
}

std::string SailorBioUrl(std::string_view id)
{
    const std::string pattern = Clip(SeriesOptionText("serisaflink"));
    if (IsBlank(pattern)) {
        return std::string(kBioPage) + Clip(id);
    }
    return ReplaceChar(Clip(id), "*", pattern);
}

std::string SeriesOptionText(std::string_view name)
{
    return SeriesOptionReader(name);
}

// ---- Names in texts ---------------------------------------------------------------------------

std::string ExpandBacktickNames(const UQ& list, std::string_view text)
{
    std::string source = Clip(text);
    for (char& c : source) {
        // Without the cast, letters above 127 would be negative where char is signed and would be
        // taken for blanks.
        if (static_cast<unsigned char>(c) <= 32) {
            c = kBlankCarrier;
        }
    }
    std::string out;
    std::string name;
    bool inName = false;
    // Backticks switch between copying and collecting a name: with a row boat / Nr 7, "Hi `Boat`!"
    // becomes "Hi Nr 7!". A name whose closing backtick never comes is not written out.
    for (char c : source) {
        if (!inName) {
            if (c == '`') {
                inName = true;
                name.clear();
            } else {
                out.push_back(c);
            }
            continue;
        }
        if (c != '`') {
            name.push_back(c);
            continue;
        }
        inName = false;
        // Names in the list hold ordinary spaces, so a name of several words matches only after
        // this.
        std::replace(name.begin(), name.end(), kBlankCarrier, ' ');
        name = Trimmed(name);
        // With duplicate names the first row is used.
        const auto row = std::find_if(list.rows.begin(), list.rows.end(),
                                      [&name](const UQRecord& r) { return SameText(r.STR, name); });
        if (row != list.rows.end()) {
            out += Clip(row->STR2);
        } else {
            // An unknown name stays visible between error marks, so that the mistake shows in the
            // finished text.
            out += "`!ERR!" + name + "!ERR!`";
        }
    }
    if (out.size() > kExpandWidth) {
        out.resize(kExpandWidth);
    }
    std::replace(out.begin(), out.end(), kBlankCarrier, ' ');
    return Trimmed(out);
}

} // namespace km::services
