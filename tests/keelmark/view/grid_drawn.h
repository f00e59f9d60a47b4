#pragma once

// Shared by the tests of the series grid's column widths: the grid as it is drawn (the text each cell
// and heading draws in its rectangle, elided as the grid's style elides it), and the font families
// that the grid's font resolves to on the machines the program meets.

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/series/tables.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"
#include "tests/support/window_family.h"

namespace km::view::test {

// What a series' grid font (Arial) resolves to: DejaVu Sans on a bare system, Nimbus Sans where the
// URW fonts that printing brings are installed, Liberation Sans where the Liberation fonts are. Their
// advances differ, and the last two lay text out in fractions of a pixel. tools/bootstrap.sh installs
// all three.
inline constexpr const auto& kGridFamilies = km::test::kWindowFamilies;

// The test's name for a family: its letters.
inline std::string FamilyName(const char* family)
{
    std::string name;
    for (const char* c = family; *c != '\0'; ++c) {
        if (*c != ' ') {
            name += *c;
        }
    }
    return name;
}

// The series window's grid as the user sees it.
inline QTableView* ShownGrid()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == QStringLiteral("WinSeries")) {
            return top->findChild<QTableView*>(QStringLiteral("VQ"));
        }
    }
    return nullptr;
}

// Chooses the grid's font in the Font dialog, as the user does, at the size a new series has; the
// grid then draws its cells in that family (not in a stand-in for it).
inline void ChooseGridFamily(platform::ui::Script& s, const char* family)
{
    s.window("WinSeries").press("VIEWFONT");
    s.font(platform::ui::FontChoice{family, 10, false, false, 0});
    s.window("WinSeries").run([family](platform::ui::Window&) {
        QTableView* grid = ShownGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->model()->rowCount(), 0);
        const QFont drawn = grid->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
        // Where two foundries make the family, the name ends in the foundry's: "Nimbus Sans [urw]".
        const QString resolved = QFontInfo(drawn).family();
        ASSERT_EQ(resolved.left(resolved.indexOf(QStringLiteral(" ["))).toStdString(), family)
            << "the font is missing: tools/bootstrap.sh installs fonts-dejavu-core, fonts-urw-base35 and "
               "fonts-liberation";
    });
}

// The on-screen columns (0-based) of one kind, or of the competitor field `spec`.
inline std::vector<int> GridColumnsOf(std::int32_t what, const std::string& spec = {})
{
    std::vector<int> columns;
    for (long c = 1; c <= km::series::GRIDCOLQ.records(); ++c) {
        const km::series::GridColRecord& g = km::series::GRIDCOLQ.at(c);
        if (g.WHAT == what && (spec.empty() || g.SPEC == spec)) {
            columns.push_back(static_cast<int>(c - 1));
        }
    }
    return columns;
}

// Every cell of the columns draws its text whole: the text elided to the room its cell leaves it
// (the cell less the margins the grid's style keeps either side of a text, and the column's indent)
// in the cell's own font is the cell's own text.
inline void ExpectCellsDrawnWhole(platform::ui::Window& w, QTableView* grid, const std::vector<int>& columns)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const auto shape = w.gridColumns("VQ");
    int cells = 0;
    for (const int c : columns) {
        const QFont plain = grid->model()->index(0, c).data(Qt::FontRole).value<QFont>();
        const int indent = platform::ui::DialogUnitsToPixels(plain, shape[static_cast<std::size_t>(c)].indent);
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) {
                continue;
            }
            ++cells;
            const QFont font = index.data(Qt::FontRole).value<QFont>();
            const int room = grid->visualRect(index).width() - 2 * margin - indent;
            EXPECT_EQ(QFontMetrics(font).elidedText(text, Qt::ElideRight, room), text)
                << "row " << r + 1 << ", column " << c + 1 << ": \"" << text.toStdString() << "\" needs "
                << QFontMetricsF(font).horizontalAdvance(text) << " pixels of " << room;
        }
    }
    EXPECT_GT(cells, 0);
}

// Every heading of the columns draws whole in its section, line by line.
inline void ExpectHeadingsDrawnWhole(QTableView* grid, const std::vector<int>& columns)
{
    const QHeaderView* header = grid->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics metrics(header->font());
    for (const int c : columns) {
        const QString heading = grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_FALSE(heading.isEmpty()) << "column " << c + 1;
        const int room = header->sectionSize(c) - 2 * margin;
        for (const QString& line : heading.split(QLatin1Char('\n'))) {
            EXPECT_EQ(metrics.elidedText(line, Qt::ElideRight, room), line)
                << "the heading \"" << line.toStdString() << "\" of column " << c + 1 << " needs "
                << QFontMetricsF(header->font()).horizontalAdvance(line) << " pixels of " << room;
        }
    }
}

} // namespace km::view::test
