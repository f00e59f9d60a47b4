#pragma once

// Shared by the tests of the series file: a clean series, loading fixtures and texts, saving to
// bytes, the log book's lines and the messages the series modules showed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/reader_series_keys.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/log.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/wiring/modules.h"
#include "seriesrecords/field_text.h"
#include "tests/support/fixtures.h"

namespace km::series::test {

using namespace km::series_file;

class SeriesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clean();
        settings_.emplace(true, dir_.path());
        // The one-time notices are answered "not again", so no window opens in a test.
        services::PutSetting("SkipOneTime", "v157", "1");
        services::PutSetting("SkipOneTime", "starts", "1");
        caught_.emplace();
    }
    void TearDown() override
    {
        caught_.reset();
        Clean();
    }
    // What the series file told the user, in order.
    std::vector<std::string> messages() const { return caught_->texts(); }
    void ClearMessages() { caught_->clear(); }
    // From here on the messages are shown in their windows, for a test that answers them by script.
    void ShowMessageWindows() { caught_.reset(); }
    static void Clean() { km::wiring::ResetAll(); }

    // Loads a fixture of tests/fixtures/series/ with both reset flags.
    long LoadFixture(const std::string& name)
    {
        return LoadSeries(km::test::FixturePath("series/" + name), true, true, false);
    }
    // Saves the series as a file in the test's folder and gives its bytes.
    std::string SaveBytes(const std::string& name = "saved.blw", int mode = kModeSeriesFile)
    {
        const std::string file = dir_.file(name);
        EXPECT_EQ(SaveSeries(file, mode), 0);
        return km::test::ReadBytes(file);
    }
    std::string File(const std::string& name) const { return dir_.file(name); }
    // The names in the test's folder, hidden ones too, sorted; the test's settings file, which lives
    // there too, left out.
    std::vector<std::string> FolderContents() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().filename() != "keelmark.ini") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every line of the log book, continuation lines joined to their entry.
    static std::vector<std::string> LogEntries()
    {
        std::vector<std::string> entries;
        for (const auto& row : services::LOGQ.rows) {
            if (!row.TIME.empty() || entries.empty()) {
                entries.push_back(row.WHAT);
            } else {
                entries.back() += row.WHAT;
            }
        }
        return entries;
    }
    static bool Logged(const std::string& part)
    {
        for (const auto& e : LogEntries()) {
            if (e.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::optional<km::services::MessageCatcher> caught_;
    km::test::TempDir dir_;
    std::optional<km::services::SettingsLocationForTest> settings_; // the test's own, for its life
};

// Where two texts first differ, line by line: "" when they are equal.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b) {
        return {};
    }
    std::size_t line = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            break;
        }
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    auto lineAt = [start](const std::string& t) { return t.substr(start, t.find('\n', start) - start); };
    return "line " + std::to_string(line) + ": [" + lineAt(a) + "] vs [" + lineAt(b) + "]";
}

// The first line of a saved series file that holds a byte below a space other than its CR LF end
// (which no field may hold: the reader would end the data, end the record or drop it) or the CR LF
// line breaks of a printed form's note, or that has no CR LF end; "" when there is none.
inline std::string ControlCharacterInAField(const std::string& bytes)
{
    std::size_t line = 1;
    for (std::size_t from = 0; from < bytes.size(); ++line) {
        std::size_t end = bytes.find("\r\n", from);
        // A record's line ends at a CR LF outside its quotes.
        while (end != std::string::npos && std::count(bytes.begin() + from, bytes.begin() + end, '"') % 2 != 0) {
            end = bytes.find("\r\n", end + 2);
        }
        std::string text = bytes.substr(from, end == std::string::npos ? std::string::npos : end - from);
        const std::size_t keyEnd = text.find('"', 1);
        if (keyEnd != std::string::npos && seriesrecords::KeepsLineBreaks(text.substr(1, keyEnd - 1))) {
            for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
                text.erase(at, 2);
            }
        }
        if (end == std::string::npos ||
            std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; })) {
            return "line " + std::to_string(line) + ": " + text;
        }
        line += static_cast<std::size_t>(std::count(bytes.begin() + from, bytes.begin() + end, '\n'));
        from = end + 2;
    }
    return "";
}

// The values of a saved file's records of this key, in order.
inline std::vector<std::string> SavedValues(const std::string& bytes, const std::string& key)
{
    std::vector<std::string> values;
    const std::string opening = "\"" + key + "\",\"";
    for (std::size_t at = bytes.find(opening); at != std::string::npos; at = bytes.find(opening, at + 1)) {
        if (at == 0 || bytes[at - 1] == '\n') {
            const std::size_t from = at + opening.size();
            values.push_back(bytes.substr(from, bytes.find("\",\"", from) - from));
        }
    }
    return values;
}

// Whether `held` is `typed` cut after a whole character, shorter than typed.
inline ::testing::AssertionResult CutFrom(const std::string& held, const std::string& typed)
{
    if (held.size() < typed.size() && typed.compare(0, held.size(), held) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "[" << held << "] is not a cut of [" << typed << "]";
}

// A text of `length` characters that holds `bars` "|", each after a letter, then "x" to its end:
// each bar is written in a series file as "&#124;", so a short text can carry a value past its width.
inline std::string TextWithBars(std::size_t bars, std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += i >= 2 * bars ? 'x' : i % 2 == 1 ? '|' : static_cast<char>('a' + (i / 2) % 26);
    }
    return text;
}

// The competitor with this handle (a copy); a default record when there is none.
inline ComRecord Competitor(std::int32_t handle)
{
    for (long i = 1; i <= COMQ.records(); ++i) {
        if (COMQ.at(i).HANDLE == handle) {
            return COMQ.at(i);
        }
    }
    return ComRecord{};
}
inline RacRecord Race(std::int32_t handle)
{
    for (long i = 1; i <= RACQ.records(); ++i) {
        if (RACQ.at(i).HANDLE == handle) {
            return RACQ.at(i);
        }
    }
    return RacRecord{};
}
inline ResRecord Result(std::int32_t com, std::int32_t rac)
{
    for (long i = 1; i <= RESQ.records(); ++i) {
        if (RESQ.at(i).COMHANDLE == com && RESQ.at(i).RACHANDLE == rac) {
            return RESQ.at(i);
        }
    }
    return ResRecord{};
}

} // namespace km::series::test
