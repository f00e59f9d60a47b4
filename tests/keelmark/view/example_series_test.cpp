// The example series that ship with the program, opened as a user opens them: they open without
// unsaved changes, their results page publishes the summary and the race tables, and their race
// columns are wide enough for a race's heading, a code and a finish time. On a wide window their
// names show whole in each family the grid's font resolves to, in the widths the files store. In each
// family the window's own font resolves to, the window shows every text whole at its opening size.
#include <QApplication>
#include <QFontInfo>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "tests/keelmark/view/grid_drawn.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/window_family.h"
#include "tests/support/window_fit.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

class ExampleSeries : public SeriesWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleSeries, OpensCleanWithItsTablesPublishedAndItsRaceColumnsWideEnough)
{
    // A copy, as the first run finds them beside the program.
    const std::string path = dir_.file(GetParam());
    std::filesystem::copy_file(std::string(KM_EXAMPLES) + "/" + GetParam(), path);
    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.files({path});
    s.window("WinSeries").run([&path](Window& w) {
        EXPECT_EQ(se::CurrentSeriesFile, path);
        EXPECT_EQ(w.statusText(2), "Clean");
        EXPECT_EQ(se::SER.serpubincludeseries, 1);
        EXPECT_EQ(se::SER.serpubincluderacetables, 1);
        int needed = 0;
        for (const char* text : {"Race 1", "DNF", "13:12:40"}) {
            needed = std::max(needed, w.gridTextWidth("VQ", text));
        }
        const auto columns = w.gridColumns("VQ");
        bool anyRace = false;
        for (long c = 1; c <= se::GRIDCOLQ.records() && c <= static_cast<long>(columns.size()); ++c) {
            if (se::GRIDCOLQ.at(c).WHAT == se::kColRaces) {
                anyRace = true;
                EXPECT_GE(columns[static_cast<std::size_t>(c - 1)].width, needed) << "column " << c;
            }
        }
        EXPECT_TRUE(anyRace);
    });
    s.close(); // an unsaved change would ask whether to save it, which the script does not answer
    Run();
    EXPECT_TRUE(s.finished());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleSeries, ::testing::Values("onedesign.blw", "elapsed.blw", "startfinish.blw"),
                         [](const auto& test) {
                             const std::string name = test.param;
                             return name.substr(0, name.find('.'));
                         });

// The width a competitor field's column has in the series (the file's, as the series keeps it).
int StoredWidth(const std::string& spec)
{
    se::COLQ.clearRecord();
    se::COLQ.rec.WHAT = se::kColField;
    se::COLQ.rec.SPEC = spec;
    return se::COLQ.get(se::ColByKind) ? se::COLQ.rec.WIDTH : 0;
}

// An example in one family of the grid's font.
class ExampleSeriesInAFont : public SeriesWindowTest,
                             public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(ExampleSeriesInAFont, ShowsItsNamesWholeInTheWidthsItStores)
{
    const auto [example, family] = GetParam();
    const std::string path = dir_.file(example);
    std::filesystem::copy_file(std::string(KM_EXAMPLES) + "/" + example, path);
    Script s;
    s.window("WinSeries").resize(1600, 900).press("FILEOPEN");
    s.files({path});
    ChooseGridFamily(s, family);
    s.window("WinSeries").run([](Window& w) {
        ASSERT_GE(w.geometry().width, 1600);
        QTableView* grid = ShownGrid();
        ASSERT_NE(grid, nullptr);
        const auto shape = w.gridColumns("VQ");
        std::vector<int> headed;
        for (long c = 1; c <= se::GRIDCOLQ.records() && c <= static_cast<long>(shape.size()); ++c) {
            const se::GridColRecord& g = se::GRIDCOLQ.at(c);
            const platform::ui::GridColumn& column = shape[static_cast<std::size_t>(c - 1)];
            if (!column.heading.empty()) {
                headed.push_back(static_cast<int>(c - 1));
            }
            if (g.WHAT != se::kColField) {
                continue;
            }
            // The file's own width holds the column's heading and every text, without the widening
            // that a wide window allows.
            const int stored = StoredWidth(g.SPEC);
            EXPECT_GE(stored, w.gridHeadingWidth("VQ", column.heading)) << "the heading of " << g.SPEC.str();
            for (int r = 1; r <= grid->model()->rowCount(); ++r) {
                const platform::ui::GridCellValue cell = w.gridCell("VQ", r, static_cast<int>(c));
                EXPECT_GE(stored, w.gridTextWidth("VQ", cell.text, cell.style, column.indent))
                    << "\"" << cell.text << "\" in " << g.SPEC.str();
            }
        }
        ExpectCellsDrawnWhole(w, grid, GridColumnsOf(se::kColField));
        ExpectCellsDrawnWhole(w, grid, GridColumnsOf(se::kColRaces));
        ExpectHeadingsDrawnWhole(grid, headed);
    });
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1); // the font chosen is not kept
    Run();
    EXPECT_TRUE(s.finished());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleSeriesInAFont,
                         ::testing::Combine(::testing::Values("onedesign.blw", "elapsed.blw", "startfinish.blw"),
                                            ::testing::ValuesIn(kGridFamilies)),
                         [](const auto& test) {
                             const std::string name = std::get<0>(test.param);
                             return name.substr(0, name.find('.')) + "_" + FamilyName(std::get<1>(test.param));
                         });

// The property bar of the series window as the user sees it.
QTreeWidget* ShownPropertyBar()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == QStringLiteral("WinSeries")) {
            return top->findChild<QTreeWidget*>(QStringLiteral("PQ"));
        }
    }
    return nullptr;
}

// An example opened with the windows' font in one family.
class ExampleSeriesInAWindowFont : public SeriesWindowTest,
                                   public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {
protected:
    // Opens the example through File > Open, with the windows' font in the family.
    const char* OpenExample(Script& s)
    {
        const auto [example, family] = GetParam();
        family_.emplace(family);
        const std::string path = dir_.file(example);
        std::filesystem::copy_file(std::string(KM_EXAMPLES) + "/" + example, path);
        s.window("WinSeries").press("FILEOPEN");
        s.files({path});
        return family;
    }

private:
    std::optional<km::test::WindowFamily> family_;
};

// Names each fault of a window as the user first sees it.
void ExpectOpensWhole(Window& w)
{
    for (const auto& fault : km::test::OpeningFaults(w)) {
        ADD_FAILURE() << w.key() << ": " << fault;
    }
}

// The texts the program puts in the window once the series is open (the view's name, the property
// bar's headings, names and values) show whole at the size the window opens at, as do those of its
// layout.
TEST_P(ExampleSeriesInAWindowFont, ShowsEveryTextWholeAtItsOpeningSize)
{
    Script s;
    const char* family = OpenExample(s);
    s.window("WinSeries").run([family](Window& w) {
        QTreeWidget* bar = ShownPropertyBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_GT(bar->topLevelItemCount(), 0);
        const QString resolved = QFontInfo(bar->font()).family();
        ASSERT_EQ(resolved.left(resolved.indexOf(QStringLiteral(" ["))).toStdString(), family)
            << "the font is missing: tools/bootstrap.sh installs fonts-dejavu-core, fonts-urw-base35 and "
               "fonts-liberation";
        ExpectOpensWhole(w);
    });
    s.window("WinSeries").close();
    Run();
    EXPECT_TRUE(s.finished());
}

// The lists that the program fills from the series show the text of every row whole at the size
// their windows open at: the first race's finishers in Rearrange recorded places, and every column's
// code and name in Columns.
TEST_P(ExampleSeriesInAWindowFont, ShowsTheRowsOfItsListsWholeAtTheirOpeningSize)
{
    Script s;
    OpenExample(s);
    s.window("WinSeries").press("EDITPOSITIONS");
    s.window("WinEditRacePreface").pick("RQ", 1).press("OK");
    s.window("WinEditPositions").run(ExpectOpensWhole).press("CANCEL");
    s.window("WinSeries").press("VIEWCOLUMNS");
    s.window("WincolEditAll").run(ExpectOpensWhole).press("BUTTON2");
    s.window("WinSeries").close(); // Cancel left the series clean: closing asks nothing
    Run();
    EXPECT_TRUE(s.finished());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleSeriesInAWindowFont,
                         ::testing::Combine(::testing::Values("onedesign.blw", "elapsed.blw", "startfinish.blw"),
                                            ::testing::ValuesIn(kGridFamilies)),
                         [](const auto& test) {
                             const std::string name = std::get<0>(test.param);
                             return name.substr(0, name.find('.')) + "_" + FamilyName(std::get<1>(test.param));
                         });

} // namespace
} // namespace km::view::test
