// The grid calls of a window: columns, rows, styles and the selected cell of a GridView.
#include "platform/ui/window.h"

#include "platform/ui/grid_model.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

// The cast gives null both for an unknown name and for a control of another kind, and each is
// reported here as a fault. The calls below therefore report nothing more: on null a setter does
// nothing and a getter returns 0 or an empty value.
GridView* Window::Impl::grid(const std::string& name) const
{
    auto* view = dynamic_cast<GridView*>(findWidget(name));
    if (view == nullptr) {
        fault("\"" + name + "\" is not a grid");
    }
    return view;
}

void Window::setGridColumns(const std::string& name, const std::vector<GridColumn>& columns)
{
    if (GridView* view = impl_->grid(name)) {
        view->setColumns(columns);
    }
}

std::vector<GridColumn> Window::gridColumns(const std::string& name) const
{
    GridView* view = impl_->grid(name);
    return view != nullptr ? view->columns() : std::vector<GridColumn>();
}

int Window::gridTextWidth(const std::string& name, const std::string& text, int style, int indent) const
{
    GridView* view = impl_->grid(name);
    // A width of 0 can also mean that there is no such grid, the same answer as from the two width
    // calls below.
    return view != nullptr ? view->textWidth(text, style, indent) : 0;
}

int Window::gridHeadingWidth(const std::string& name, const std::string& heading) const
{
    GridView* view = impl_->grid(name);
    return view != nullptr ? view->headingWidth(heading) : 0;
}

int Window::gridViewWidth(const std::string& name) const
{
    GridView* view = impl_->grid(name);
    return view != nullptr ? view->viewWidth() : 0;
}

// The rows come by value and are moved into the view, so a caller that hands over a temporary or
// moves its own table pays for no copy of the cells.
void Window::setGridRows(const std::string& name, std::vector<std::vector<GridCellValue>> rows)
{
    if (GridView* view = impl_->grid(name)) {
        view->setRows(std::move(rows));
    }
}

void Window::setGridStyle(const std::string& name, int style, const GridStyle& look)
{
    if (GridView* view = impl_->grid(name)) {
        // Styles go to the model under their number, not through the view as columns and fonts do.
        view->gridModel().setStyle(style, look);
    }
}

void Window::setGridFont(const std::string& name, const GridFont& font)
{
    if (GridView* view = impl_->grid(name)) {
        view->setGridFont(font);
    }
}

GridCellValue Window::gridCell(const std::string& name, int row, int column) const
{
    GridView* view = impl_->grid(name);
    // Callers count rows and columns from 1 and the model from 0, so cell (1, 1) here is cell (0,
    // 0) there. setGridCell shifts in the same way, and the two must stay in step.
    return view != nullptr ? view->gridModel().cell(row - 1, column - 1) : GridCellValue();
}

int Window::selectedColumn(const std::string& name) const
{
    GridView* view = impl_->grid(name);
    return view != nullptr ? view->selectedColumn() : 0;
}

void Window::selectCell(const std::string& name, int row, int column)
{
    if (GridView* view = impl_->grid(name)) {
        // Unlike gridCell, this hands the row and column on unshifted: the view takes the caller's
        // own numbers, and the shift belongs only to calls that go to the model.
        view->selectCell(row, column);
    }
}

void Window::setGridCell(const std::string& name, int row, int column, const GridCellValue& value)
{
    if (GridView* view = impl_->grid(name)) {
        view->gridModel().setCell(row - 1, column - 1, value);
    }
}

void Window::setGridCellEditing(const std::string& name, int column, int maxLength)
{
    if (GridView* view = impl_->grid(name)) {
        view->setEditLength(column, maxLength);
    }
}

GridBlock Window::gridSelection(const std::string& name) const
{
    GridView* view = impl_->grid(name);
    return view != nullptr ? view->selectedBlock() : GridBlock();
}

} // namespace platform::ui
