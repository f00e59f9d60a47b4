#include "keelmark/exchange/export_files.h"

#include "keelmark/services/html.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "platform/files/codepage.h"
#include "platform/files/line_text.h"
#include "platform/files/markup_text.h"

namespace km::exchange {

namespace sv = km::services;

std::string XmlText(std::string_view text)
{
    return platform::files::Latin1XmlOfEscaped(sv::HtmlEscape(sv::Clip(text)));
}

bool WriteLineFile(const std::string& fileName, const std::vector<std::string>& lines, LineBytes bytes)
{
    constexpr std::size_t kLineWidth = 1000;
    const bool utf8 = bytes == LineBytes::Utf8;
    // In UTF-8 a line is cut while it is still one byte a character, so no character is split.
    platform::files::LineTextWriter writer(utf8 ? 0 : kLineWidth);
    platform::files::FileError error = writer.create(fileName);
    for (auto line = lines.begin(); !error.failed() && line != lines.end(); ++line) {
        error = utf8 ? writer.writeLine(platform::files::Cp1252ToUtf8(std::string_view(*line).substr(0, kLineWidth)))
                     : writer.writeLine(*line);
    }
    if (!error.failed()) {
        error = writer.commit();
    }
    if (error.failed()) {
        writer.abandon();
        sv::MyMessage(error.text + " " + fileName);
        return false;
    }
    return true;
}

} // namespace km::exchange
