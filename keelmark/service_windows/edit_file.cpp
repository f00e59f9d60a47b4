#include "keelmark/service_windows/edit_file.h"

#include <vector>

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "platform/files/line_text.h"

namespace km::services {
namespace {

// Splits the edited text into the file's lines: each CR ends a line, LF characters are left out, and
// the text after the last CR is the last line. Nothing after the last CR is no line: the text shows
// every line of the file with its line end, so saving it unchanged writes the file unchanged rather
// than adding an empty line at each save.
std::vector<std::string> LinesOfText(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : Clip(text)) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\n') {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Writes the lines through a new file that replaces `fileName` only when every line was written.
bool SaveEditedFile(const std::string& fileName, const std::string& text)
{
    platform::files::LineTextWriter writer(0);
    if (const auto error = writer.create(fileName); error.failed()) {
        MyMessage(error.text);
        return false;
    }
    for (const auto& line : LinesOfText(text)) {
        if (const auto error = writer.writeLine(line); error.failed()) {
            writer.abandon();
            MyMessage(error.text);
            return false;
        }
    }
    if (const auto error = writer.commit(); error.failed()) {
        MyMessage(error.text);
        return false;
    }
    return true;
}

} // namespace

using platform::ui::EventKind;

void EditFile(const std::string& /*unused*/, const std::string& fileName, const std::string& caption)
{
    Window w("WinEditFile");
    if (w.closed()) {
        return; // harvest: the window never reads its file
    }
    if (!IsBlank(caption)) {
        w.setCaption(caption);
    }
    platform::files::LineTextReader reader(0);
    if (const auto error = reader.open(fileName); error.failed()) {
        PlainMessage(error.text);
        return;
    }
    std::string text;
    std::string line;
    while (reader.next(line)) {
        SpinBusyCursor();
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        text += line + "\r\n";
    }
    if (reader.error().code == platform::files::kFileNotOpen) {
        PlainMessage(reader.error().text);
        return;
    }
    reader.close();
    ClearBusyCursor();
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setText("STEXT", text);
            w.focus("STEXT");
            break;
        case EventKind::Accepted:
            if (ev.control == "SAVE") {
                if (SaveEditedFile(fileName, w.text("STEXT"))) {
                    w.close(platform::ui::kCompleted);
                }
            } else if (ev.control == "CLOSE") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::services
