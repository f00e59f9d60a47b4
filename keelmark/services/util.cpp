#include "keelmark/services/util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/slot.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/window_protocol.h"
#include "platform/files/line_text.h"
#include "platform/ui/dialogs.h"

namespace km::services {
namespace {

using platform::ui::EventKind;

Slot<std::vector<RaceRank>()>& RaceSource()
{
    static Slot<std::vector<RaceRank>()> source("race list of the open series");
    return source;
}

std::string Cut(const std::string& text, std::size_t length)
{
    return text.substr(0, length);
}

// A whole number from a range bound; a bound that is no number counts as 0.
long WholeNumber(const std::string& text)
{
    const long value = std::strtol(Trimmed(text).c_str(), nullptr, 10);
    return std::clamp<long>(value, INT_MIN, INT_MAX);
}

bool IsRaceNumber(const std::string& text)
{
    const std::string t = Trimmed(text);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TenDigits(long n)
{
    std::string digits = std::to_string(n);
    if (digits.size() < 10) {
        digits.insert(0, 10 - digits.size(), '0');
    }
    return digits;
}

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

void EditCodeFormat(std::size_t codeLength, std::string& code, std::size_t formatLength, std::string& format)
{
    Window w("WinEditCodeFormat");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setPicture("C", "s20");
            w.setPicture("P", "s20");
            w.setText("C", Cut(code, 20));
            w.setText("P", Cut(format, 20));
            w.focus("C");
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                code = Cut(w.text("C"), codeLength);
                format = Cut(w.text("P"), formatLength);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

void EditString(const std::string& name, const std::string& caption, std::size_t valueLength, std::string& value)
{
    Window w("WinEditString");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setPicture("SVALUE", "s255");
            w.setText("SNAME", Cut(name, 100));
            w.setText("SVALUE", Cut(value, 255));
            if (!IsBlank(caption)) {
                w.setCaption(caption);
            }
            w.focus("SVALUE");
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                value = Cut(w.text("SVALUE"), valueLength);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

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
        platform::ui::MessageBox(error.text);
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
        platform::ui::MessageBox(reader.error().text);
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

int ParseRaceList(const std::string& raceList, UQ& list)
{
    list.clear();
    if (IsBlank(raceList)) {
        return 1;
    }
    std::vector<RaceRank> races = RaceSource()();
    const long raceCount = static_cast<long>(races.size());

    std::vector<std::string> items;
    if (SameText(raceList, "*")) {
        for (long n = 1; n <= raceCount; ++n) {
            items.push_back(std::to_string(n));
        }
    } else {
        const int count = FieldCount(",", raceList);
        for (int i = 1; i <= count; ++i) {
            items.push_back(FieldAt(",", raceList, i));
        }
    }
    // Ranges give way to their numbers, appended after the other items. A range reaches no further
    // than one past the last race: that number is the first one that does not exist either way.
    std::vector<std::string> expanded;
    std::vector<std::string> numbers;
    for (const auto& item : items) {
        if (FieldCount("-", item) != 2) {
            expanded.push_back(item);
            continue;
        }
        long low = WholeNumber(FieldAt("-", item, 1));
        long high = WholeNumber(FieldAt("-", item, 2));
        if (low > high) {
            std::swap(low, high);
        }
        high = std::min(high, std::max(low, raceCount + 1));
        for (long n = low; n <= high; ++n) {
            numbers.push_back(std::to_string(n));
        }
    }
    expanded.insert(expanded.end(), numbers.begin(), numbers.end());

    for (const auto& item : expanded) {
        list.rec = UQRecord{};
        list.rec.STR = item;
        list.add();
    }
    for (auto& row : list.rows) {
        if (!IsRaceNumber(row.STR)) {
            MyMessage(Translate("Error parsing races - non numeric race encountered."));
            return 0;
        }
    }
    for (auto& row : list.rows) {
        row.STR = TenDigits(std::strtol(Trimmed(row.STR).c_str(), nullptr, 10));
    }
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const UQRecord& a, const UQRecord& b) { return a.STR < b.STR; });
    for (auto& row : list.rows) {
        row.INT = 0;
        const long n = std::strtol(row.STR.c_str(), nullptr, 10);
        if (n == 0) {
            continue;
        }
        const auto race = std::find_if(races.begin(), races.end(), [n](const RaceRank& r) { return r.RANK == n; });
        if (race == races.end()) {
            MyMessage(Translate("Error parsing races - race") + " " + std::to_string(n) + " " +
                      Translate("does not exist"));
            return 0;
        }
        row.INT = race->HANDLE;
    }
    return 1;
}

void SetRaceListSource(std::function<std::vector<RaceRank>()> source)
{
    RaceSource().connect(std::move(source));
}

} // namespace km::services
