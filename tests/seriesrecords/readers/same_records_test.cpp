// Keelmark and KMCList read a series file through one record reader: on every damaged series file
// of the fixtures they see the same competitors with the same fields, where an earlier KMCList
// split damaged lines its own way and lost competitors and names that Keelmark read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "keelmark/series/comp_fields.h"
#include "kmclist/series_reader.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

// A competitor as a program shows it: its handle and its non-empty fields by key.
struct ShownCompetitor {
    long long handle = 0;
    std::map<std::string, std::string> fields;
    bool operator==(const ShownCompetitor&) const = default;
};

void PrintTo(const ShownCompetitor& competitor, std::ostream* out)
{
    *out << "\n  competitor " << competitor.handle << ":";
    for (const auto& [key, value] : competitor.fields) {
        *out << " " << key << "=" << value.substr(0, 40);
    }
}

std::string Clipped(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The competitors Keelmark holds after reading the bytes, in handle order, the excluded ones left out
// as KMCList leaves them out.
std::vector<ShownCompetitor> KeelmarkCompetitors(const std::string& bytes)
{
    EXPECT_EQ(LoadSeriesFromText(bytes, true, true), 0);
    std::vector<ShownCompetitor> shown;
    for (long i = 1; i <= COMQ.records(); ++i) {
        const ComRecord& com = COMQ.at(i);
        if (com.EXCLUDE == 1) {
            continue;
        }
        ShownCompetitor competitor{com.HANDLE, {}};
        for (const ComField& field : ComFields()) {
            if (field.key.empty() || field.desc.type != platform::tables::FieldType::String) {
                continue;
            }
            if (const std::string text = Clipped(CompFieldText(com, field)); !text.empty()) {
                competitor.fields[std::string(field.key)] = text;
            }
        }
        shown.push_back(competitor);
    }
    return shown;
}

// The competitors KMCList lists from the same bytes, in handle order, with the text fields Keelmark
// knows, each as Keelmark holds it: cut at its field's width. KMCList lists the records of a
// competitor that stand apart in the file (another competitor's between them) as rows of their own;
// here they are one competitor again, a later record's field over an earlier one's, as in Keelmark.
std::vector<ShownCompetitor> KmcListCompetitors(const km::test::TempDir& dir, const std::string& bytes)
{
    const std::string file = dir.file("series.blw");
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    kmclist::CompetitorModel model;
    EXPECT_TRUE(kmclist::ReadSeriesFile(file, model).found);
    std::map<long long, ShownCompetitor> byHandle;
    for (const kmclist::CompetitorRow& row : model.rows) {
        ShownCompetitor& competitor = byHandle[row.handle];
        competitor.handle = row.handle;
        for (const std::string& key : model.keys) {
            const ComField* field = FindCompField(key);
            if (field == nullptr || field->desc.type != platform::tables::FieldType::String) {
                continue;
            }
            const std::string text = Clipped(model.value(row, model.columnOf(key)).substr(0, field->desc.width));
            if (!text.empty()) {
                competitor.fields[key] = text;
            }
        }
    }
    std::vector<ShownCompetitor> shown;
    for (const auto& [handle, competitor] : byHandle) {
        shown.push_back(competitor);
    }
    return shown;
}

// The damaged series files of the fixtures: those named for their damage, and those the reader's
// fuzzer found.
std::vector<std::string> DamagedFixtures()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KM_SERIES_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("fuzz-") || name.starts_with("damaged-")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    for (const char* name : {"truncated.blw", "unclosed-quote.blw", "overlong-values.blw", "binary-garbage.blw",
                             "binary-noise.blw", "handle-2pow40.blw", "plain-text.blw", "251-races.blw"}) {
        names.push_back(name);
    }
    return names;
}

class SameRecords : public SeriesFileTest {};

TEST_F(SameRecords, KeelmarkAndKmcListSeeTheSameCompetitorsInEveryDamagedFile)
{
    const std::vector<std::string> names = DamagedFixtures();
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        const std::string bytes = km::test::ReadBytes(std::string(KM_SERIES_FIXTURES) + "/" + name);
        km::test::TempDir dir;
        const auto kmclist = KmcListCompetitors(dir, bytes);
        Clean();
        const auto keelmark = KeelmarkCompetitors(bytes);
        EXPECT_EQ(kmclist, keelmark) << name;
    }
}

} // namespace
} // namespace km::series::test
