/*
 * Turns series texts and lines into the bytes of an export document and puts them on disk.
 * WriteLineFile only joins the other two steps: LineFileBytes builds the whole content in memory,
 * then WriteExportFile writes it. A caller that also sends the document calls those two itself and
 * keeps the bytes.
 */
#include "keelmark/exchange/export_files.h"

#include "keelmark/services/html.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/files/line_text.h"
#include "platform/files/markup_text.h"

namespace km::exchange {

namespace sv = km::services;

std::string XmlText(std::string_view text)
{
    return platform::files::Latin1XmlOfEscaped(sv::HtmlEscape(sv::Clip(text)));
}

std::string LineFileBytes(const std::vector<std::string>& lines, LineBytes bytes)
{
    constexpr std::size_t kLineWidth = 1000;
    std::string text;
    for (const std::string& line : lines) {
        // In UTF-8 a line is cut while it is still one byte a character, so no character is split.
        if (bytes == LineBytes::Utf8) {
            platform::files::AppendTextLine(
                text, platform::files::Cp1252ToUtf8(std::string_view(line).substr(0, kLineWidth)), 0);
        } else {
            platform::files::AppendTextLine(text, line, kLineWidth);
        }
    }
    return text;
}

bool WriteExportFile(const std::string& fileName, std::string_view bytes, platform::files::NamedBy by)
{
    platform::files::OutputFile file;
    platform::files::FileError error = file.create(fileName, by);
    // Each step runs only when the one before it succeeded, so the first error is the one shown
    // and nothing is committed after a failed write.
    if (!error.failed()) {
        error = file.write(bytes);
    }
    if (!error.failed()) {
        error = file.commit();
    }
    if (error.failed()) {
        // The output is given up before the message, so no half-written file is held open while
        // the user reads it.
        file.abandon();
        sv::MyMessage(error.text + " " + fileName);
        return false;
    }
    return true;
}

bool WriteLineFile(const std::string& fileName, const std::vector<std::string>& lines, LineBytes bytes,
                   platform::files::NamedBy by)
{
    return WriteExportFile(fileName, LineFileBytes(lines, bytes), by);
}

} // namespace km::exchange
