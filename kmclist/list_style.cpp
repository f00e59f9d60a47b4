/*
 * Finds the style file for the list page and turns its text into the lines that go into the page.
 * StyleLines picks the path, reads the bytes and passes them through Lines, RulesOf and
 * WithFontFace in that order, so the font is put only into rules that are kept. When no file can
 * be used, the built-in default lines are returned as they are, without the font step.
 */
#include "kmclist/list_style.h"

#include "kmclist/list_page.h"
#include "kmclist/text.h"
#include "platform/files/codepage.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"

namespace kmclist {
namespace {

// An empty folder gives the bare name, which is then looked up from the current folder.
std::string InFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// Splits at line feeds and drops one carriage return before each: "a\r\n\r\nb\n" gives "a", "" and
// "b". Blank lines are kept, but a final line feed adds no empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A style file of the publishing styles holds its rules in a style element (with a comment before
// it): the page already has a style element of its own, so only the rules inside are taken. A file
// of bare rules is taken whole.
std::vector<std::string> RulesOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> rules;
    bool inStyle = false;
    bool anyStyle = false;
    for (const std::string& line : lines) {
        const std::string lower = Lower(Trimmed(line));
        if (lower.starts_with("<style")) {
            inStyle = anyStyle = true;
        } else if (lower.starts_with("</style")) {
            inStyle = false;
        } else if (inStyle) {
            rules.push_back(line);
        }
    }
    // A style element without rules gives an empty list; only a file with no style element at all
    // is returned whole.
    return anyStyle ? rules : lines;
}

std::vector<std::string> WithFontFace(std::vector<std::string> lines, const std::string& fontFace)
{
    const std::string variable = "`view.fontface`";
    for (std::string& line : lines) {
        // The search goes on behind the inserted text, so a font name that itself held the
        // variable could not make this loop forever.
        for (auto at = line.find(variable); at != std::string::npos; at = line.find(variable, at + fontFace.size())) {
            line.replace(at, variable.size(), fontFace);
        }
    }
    return lines;
}

} // namespace

std::vector<std::string> StyleLines(const std::string& styleName, const std::string& stylesFolder,
                                    const std::string& programFolder, bool useDefault, const std::string& fontFace)
{
    std::string file = InFolder(stylesFolder, styleName + ".htm");
    // The empty folder is tested first, because the path built from it is relative and could match
    // a file in the current folder.
    if (stylesFolder.empty() || !platform::files::FileExists(file)) {
        file = InFolder(InFolder(programFolder, "styles"), styleName + ".htm");
    }
    std::string bytes;
    if (useDefault || styleName.empty() || !platform::files::FileExists(file) ||
        platform::files::ReadWholeFile(file, bytes).failed()) {
        return DefaultStyleLines();
    }
    // Bytes that are not valid UTF-8 are taken as they stand, without conversion.
    if (platform::files::IsValidUtf8(bytes)) {
        bytes = platform::files::Utf8ToCp1252(bytes);
    }
    return WithFontFace(RulesOf(Lines(bytes)), fontFace);
}

} // namespace kmclist
