// Filling the series window's grid: setGridRows of a whole series into a grid that is shown, as a
// refresh does after every command. Runs on the offscreen platform (set here unless chosen).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/run_files.h"
#include "platform/ui/application.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace {

using platform::ui::GridCellValue;

// A main window holding one grid, written where the runtime looks for layouts.
void WriteGridLayout()
{
    static const bool written = [] {
        const auto folder = std::filesystem::path(platform::files::RunFolder()) / "grid";
        std::filesystem::create_directory(folder);
        std::ofstream(folder / "BenchGrid.ui") << R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>BenchGrid</class>
 <widget class="QMainWindow" name="BenchGrid">
  <property name="geometry"><rect><x>0</x><y>0</y><width>1200</width><height>800</height></rect></property>
  <widget class="QWidget" name="centralwidget">
   <layout class="QVBoxLayout" name="layout">
    <item><widget class="QTableView" name="VQ"/></item>
   </layout>
  </widget>
 </widget>
</ui>
)";
        platform::ui::AddWindowFolder(folder.string());
        return true;
    }();
    (void)written;
}

// Competitors x columns as the series window shows them: a few competitor fields, then race
// results, some discarded (style 1) or DNC (style 2).
std::vector<std::vector<GridCellValue>> SeriesRows(int rows, int columns)
{
    std::vector<std::vector<GridCellValue>> grid(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        auto& cells = grid[static_cast<std::size_t>(r)];
        cells.reserve(static_cast<std::size_t>(columns));
        cells.push_back({"GBR " + std::to_string(1000 + r), 0});
        cells.push_back({"Helm Name " + std::to_string(r), 0});
        for (int c = 2; c < columns; ++c) {
            const int place = (r * 7 + c * 13) % rows + 1;
            cells.push_back({place % 17 == 0 ? "(DNC)" : std::to_string(place) + ".0", place % 11 == 0 ? 1 : 0});
        }
    }
    return grid;
}

// The same rows handed over each time, as a refresh builds them afresh.
void BM_SetGridRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    WriteGridLayout();
    const auto built = SeriesRows(rows, columns);
    char name[] = "grid_bench";
    char* argv[] = {name, nullptr};
    platform::ui::RunApplication(1, argv, [&] {
        platform::ui::Window w("BenchGrid");
        std::vector<platform::ui::GridColumn> format(static_cast<std::size_t>(columns));
        format[0].frozen = true;
        w.setGridColumns("VQ", format);
        w.setGridStyle("VQ", 1, platform::ui::GridStyle{-1, -1, true, false, false});
        platform::ui::Script script;
        script.window("BenchGrid").run([&](platform::ui::Window& shown) {
            shown.setGridRows("VQ", built);
            shown.selectCell("VQ", rows / 2, 3);
            for (auto _ : state) {
                state.PauseTiming();
                auto copy = built;
                state.ResumeTiming();
                shown.setGridRows("VQ", std::move(copy));
            }
            shown.close();
        });
        while (w.accept()) {
        }
        return 0;
    });
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(BM_SetGridRows)->Args({2000, 100})->Args({500, 40})->Unit(benchmark::kMillisecond);

} // namespace
