#pragma once

// The club series (four competitors, three races) for the windows that work on many competitors,
// with the look-ups their tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "platform/ui/window.h"
#include "tests/keelmark/editing/club_series_fixture.h"

namespace km::editing::test {

namespace se = km::series;

inline constexpr std::int32_t kRace1 = 6;
inline constexpr std::int32_t kRace2 = 7;
// Competitors in table (and, unsorted, display) order.
inline const std::vector<std::int32_t> kClub{kSally, kTom, kSean, kGbr33};
// The same by sail number downwards.
inline const std::vector<std::int32_t> kBySailNumberDown{kSean, kGbr33, kTom, kSally};

class CompetitorToolsTest : public ClubSeriesTest {
public: // the look-ups serve the tests' own helpers too
    // A competitor field by its key.
    static std::string Field(std::int32_t com, const std::string& key)
    {
        EXPECT_TRUE(se::GetCompetitor(com)) << com;
        return se::GetCompField(key);
    }
    static void SetField(std::int32_t com, const std::string& key, const std::string& value)
    {
        ASSERT_TRUE(se::GetCompetitor(com)) << com;
        se::SetCompField(key, value);
        se::COMQ.put();
    }
    // The field of every club competitor, in table order.
    static std::vector<std::string> Fields(const std::string& key)
    {
        std::vector<std::string> values;
        for (const std::int32_t com : kClub) {
            values.push_back(Field(com, key));
        }
        return values;
    }
    static std::string RaceFlight(std::int32_t com, std::int32_t race)
    {
        EXPECT_TRUE(se::GetResult(com, race));
        return se::RESQ.rec.RACEFLIGHT.str();
    }
    // The field column's VIEW and PUBLISH ("" when COLQ has no such column).
    static std::string ColumnFlags(const std::string& code)
    {
        for (long i = 1; i <= se::COLQ.records(); ++i) {
            const se::ColRecord& c = se::COLQ.at(i);
            if (c.WHAT == se::kColField && c.SPEC == code) {
                return c.VIEW.str() + "/" + c.PUBLISH.str();
            }
        }
        return {};
    }
    // The series window shows the competitors by sail number, downwards: IRL 7, GBR 33, GBR 202,
    // GBR 101.
    static void SortBySailNumberDown()
    {
        se::GRIDCOLQ.clear();
        se::GRIDCOLQ.rec.WHAT = se::kColField;
        se::GRIDCOLQ.rec.SPEC = "SailNo";
        se::GRIDCOLQ.add();
        se::SER.sersortcol = 1;
        se::SER.sersortcol2 = 1;
        se::SER.sersortdir = -1;
        se::SER.sersortdir2 = -1;
    }
    static void HideColumn(const std::string& code)
    {
        se::SetColumnView(se::kColField, code, "No");
        se::SetColumnPublish(se::kColField, code, "No");
    }
};

// What `value` gives for each competitor, in the order the series window shows them when sorted by
// sail number downwards.
template <class F> std::vector<std::string> InDisplayOrder(F value)
{
    std::vector<std::string> values;
    for (const std::int32_t com : kBySailNumberDown) {
        values.push_back(value(com));
    }
    return values;
}

// The rows a list shows, in order.
inline std::vector<std::string> ListedRows(platform::ui::Window& w, const std::string& list)
{
    std::vector<std::string> rows;
    for (int row = 1; row <= w.rowCount(list); ++row) {
        rows.push_back(w.cell(list, row, 1));
    }
    return rows;
}

} // namespace km::editing::test
