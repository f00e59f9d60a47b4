#include "platform/ui/window.h"

// Placeholders until the grid, the built menus and the status bar are part of the runtime.
namespace platform::ui {

void Window::setGridColumns(const std::string&, const std::vector<GridColumn>&) {}
std::vector<GridColumn> Window::gridColumns(const std::string&) const { return {}; }
void Window::setGridRows(const std::string&, std::vector<std::vector<GridCellValue>>) {}
void Window::setGridStyle(const std::string&, int, const GridStyle&) {}
void Window::setGridFont(const std::string&, const GridFont&) {}
GridCellValue Window::gridCell(const std::string&, int, int) const { return {}; }
int Window::selectedColumn(const std::string&) const { return 0; }
void Window::selectCell(const std::string&, int, int) {}
void Window::addMenuItem(const std::string&, const std::string&, const std::string&) {}
void Window::removeMenuItem(const std::string&) {}
void Window::setItemColour(const std::string&, int) {}
int Window::itemColour(const std::string&) const { return -1; }
void Window::setStatusText(int, const std::string&) {}
std::string Window::statusText(int) const { return {}; }
void Window::setControlWidth(const std::string&, int) {}
int Window::controlWidth(const std::string&) const { return 0; }
void Window::setWallpaper(const std::string&) {}
std::string Window::wallpaper() const { return {}; }

} // namespace platform::ui
