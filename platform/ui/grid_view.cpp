/*
 * Shows one GridModel through two table views: the main one, and a second laid over its left edge
 * that holds the frozen columns still while the rest scroll sideways. Both use the same model and
 * the same selection model, and signals keep their vertical position and frozen column widths in
 * step. Clicks, edits and column drags become Events with 1-based rows and columns, passed on by
 * report(). Changes made by the program run with quiet_ set, so that currentChanged does not
 * report them as the user's. Widths are dialog units of the grid's font towards the program and
 * pixels inside the views.
 */
#include "platform/ui/grid_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

#include "platform/ui/grid_model.h"
#include "platform/ui/header_watch.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

namespace {

// Draws a cell's text moved right by its column's indent; the background still fills the cell.
class IndentDelegate : public QStyledItemDelegate {
public:
    IndentDelegate(const GridModel& model, QWidget* grid) : QStyledItemDelegate(grid), model_(model) {}

    // A column without an indent is painted by the base class. An indented one is drawn in two
    // passes, because moving the whole item right would leave the indent without its background.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& columns = model_.columns();
        const int column = index.column();
        const int units = column >= 0 && column < static_cast<int>(columns.size())
                              ? columns[static_cast<std::size_t>(column)].indent
                              : 0;
        const int indent = units > 0 ? DialogUnitsToPixels(model_.plainFont(), units) : 0;
        if (indent <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem whole = option;
        initStyleOption(&whole, index);
        QStyle* style = whole.widget != nullptr ? whole.widget->style() : QApplication::style();
        QStyleOptionViewItem back = whole;
        // First pass: the full cell with no text, which fills the background and draws the
        // selection and focus over its whole width.
        back.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, whole.widget);
        QStyleOptionViewItem text = whole;
        // Second pass: only the left edge moves, so a long text is elided at the cell's right edge
        // as before. Background brush and focus are taken out, or they would be drawn again in the
        // narrower rectangle; the selected state stays, which gives the text its selection colour.
        text.rect.adjust(indent, 0, 0, 0);
        text.backgroundBrush = Qt::NoBrush;
        text.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, whole.widget);
    }

    // A plain line editor that takes no more characters than its column allows.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // A length of 0 means any, so the line editor's own limit stays.
        if (const int length = model_.editLength(index.column()); length > 0) {
            editor->setMaxLength(length);
        }
        return editor;
    }

    // Enter keeps the typing at once and goes no further: a dialog would take it for its default
    // button.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The order matters: commitData has the view write the text into the model through
                // setData, and closeEditor then ends the editor it was read from.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const GridModel& model_;
};

// The settings both views of a grid share.
void ShapeView(QTableView* view)
{
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // No cell can be edited in place until setEditLength opens a column.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->hide();
    QHeaderView* header = view->horizontalHeader();
    // Headings emit sectionClicked only when clickable; watch() depends on it.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    // A stretched last column would take a width the program did not give, and columns() would
    // report it.
    header->setStretchLastSection(false);
    // Makes a right click on a heading arrive as customContextMenuRequested, which watch() listens
    // to.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The row argument is the event's general number: for ColumnResized it carries the new width in
// dialog units, for a heading click 0.
Event GridEvent(EventKind kind, Key key, int row, int column)
{
    Event ev = MakeEvent(kind, {}, key, row);
    ev.column = column;
    return ev;
}

} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setModel(model_);
    ShapeView(this);
    setItemDelegate(new IndentDelegate(*model_, this));

    frozen_ = new QTableView(this);
    frozen_->setObjectName(QStringLiteral("qt_frozen"));
    frozen_->setModel(model_);
    // setModel gave the frozen view a selection model of its own. Replacing it does not delete it,
    // so it is deleted here once the shared one is in place. Sharing makes a click in either view
    // move the one current cell.
    QItemSelectionModel* own = frozen_->selectionModel();
    frozen_->setSelectionModel(selectionModel());
    delete own;
    ShapeView(frozen_);
    frozen_->setItemDelegate(new IndentDelegate(*model_, this)); // each view closes its own editors
    // The keyboard stays with the main view, whose current cell both views show.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->hide();
    // Puts the frozen view above the main view's viewport, which would otherwise cover it.
    viewport()->stackUnder(frozen_);

    // Both views scroll up and down together and keep the same widths of the frozen columns.
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // The two connections do not chase each other: setting a scroll bar to the value it already
    // has emits nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    // A frozen column's new width is copied to the other view, whose answering signal brings the
    // same width back and so ends there. The frozen view is then placed anew, since its width is
    // the sum of these columns.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < frozenCount_) {
            frozen_->horizontalHeader()->resizeSection(column, width);
        }
        placeFrozenView();
    });
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < frozenCount_) { // the others are hidden there, which resizes them to 0
            horizontalHeader()->resizeSection(column, width);
        }
    });
    watch(this);
    watch(frozen_);
    // The model counts from 0 and events from 1.
    model_->setEditedHandler(
        [this](int row, int column) { report(GridEvent(EventKind::Accepted, Key::None, row + 1, column + 1)); });
}

// The user's clicks and drags in one of the two views.
void GridView::watch(QTableView* view)
{
    // Mouse presses go to a view's viewport, not to the view, so the filter sits there.
    view->viewport()->installEventFilter(this);
    // Reported for a cell that is already current as well, where currentChanged stays silent.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        report(GridEvent(EventKind::NewSelection, Key::MouseLeft2, index.row() + 1, index.column() + 1));
    });
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        // The signal carries no modifier keys, so Ctrl is read from the application while the
        // click is handled.
        clickHeading(column + 1, Key::MouseLeft, (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
    });
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        const int column = header->logicalIndexAt(at);
        // Beside the last heading the index is -1 and nothing is reported.
        if (column >= 0) {
            clickHeading(column + 1, Key::MouseRight, false);
        }
    });
    new HeaderWatch(header, [this](int column, int pixels) {
        report(GridEvent(EventKind::ColumnResized, Key::None, PixelsToDialogUnits(model_->plainFont(), pixels),
                         column + 1));
    });
}

void GridView::report(Event ev) const
{
    if (report_) {
        report_(std::move(ev));
    }
}

void GridView::setColumns(std::vector<GridColumn> columns)
{
    // Taken before the model is reset, which loses the selection.
    const Standing was = standing();
    quiet_ = true;
    model_->setColumns(std::move(columns));
    const auto& shown = model_->columns();
    // Only the unbroken run of frozen columns at the left counts: with frozen, frozen, free,
    // frozen the count is 2 and the fourth column scrolls. It is set before any column is resized,
    // because the sectionResized handlers compare with it.
    frozenCount_ = 0;
    while (frozenCount_ < static_cast<int>(shown.size()) && shown[static_cast<std::size_t>(frozenCount_)].frozen) {
        ++frozenCount_;
    }
    // One column with a heading is enough to show the heading row in both views, which keeps their
    // rows level.
    const bool headed =
        std::any_of(shown.begin(), shown.end(), [](const GridColumn& column) { return !column.heading.empty(); });
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        QHeaderView* header = view->horizontalHeader();
        header->setVisible(headed);
        for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
            const GridColumn& column = shown[static_cast<std::size_t>(i)];
            header->setSectionResizeMode(i, column.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
            header->resizeSection(i, DialogUnitsToPixels(model_->plainFont(), column.width));
        }
    }
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        // The frozen view has every column of the model and hides the ones that scroll.
        frozen_->setColumnHidden(i, i >= frozenCount_);
    }
    placeFrozenView();
    quiet_ = false;
    // Called after quiet_ is cleared, since selectCell sets and clears the flag itself.
    standAgain(was);
}

// The widths are read back from the view, because the user may have dragged them since setColumns;
// the other fields are as the program gave them.
std::vector<GridColumn> GridView::columns() const
{
    std::vector<GridColumn> columns = model_->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i].width = PixelsToDialogUnits(model_->plainFont(), columnWidth(static_cast<int>(i)));
    }
    return columns;
}

// A cell's text is laid out with fractional advances and elided once it is wider than its room by
// any fraction of a pixel: the room is the text's width rounded up.
int GridView::textWidth(const std::string& text, int cellStyle, int indent) const
{
    // The item views keep this margin on either side of a cell's text, the column's indent comes
    // before it, and the grid line takes the cell's last pixel.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int indentPixels = indent > 0 ? DialogUnitsToPixels(model_->plainFont(), indent) : 0;
    const auto advance = static_cast<int>(std::ceil(QFontMetricsF(cellFont(cellStyle)).horizontalAdvance(Q(text))));
    // With an advance of 40.2 pixels, no indent, a margin of 3 and grid lines shown, this is 41 +
    // 0 + 6 + 1 = 48 pixels.
    const int pixels = advance + indentPixels + 2 * margin + (showGrid() ? 1 : 0);
    return PixelsToDialogUnitsCovering(model_->plainFont(), pixels);
}

int GridView::headingWidth(const std::string& heading) const
{
    const QHeaderView* header = horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetricsF metrics(header->font());
    double widest = 0;
    // A heading may have several lines; the widest decides.
    for (const QString& line : Q(heading).split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return PixelsToDialogUnitsCovering(model_->plainFont(), static_cast<int>(std::ceil(widest)) + 2 * margin);
}

QFont GridView::cellFont(int style) const
{
    // As the views resolve a cell's font: what the model gives, the rest from the view's own.
    const QVariant& given = model_->styleFont(style);
    return given.isValid() ? given.value<QFont>().resolve(font()) : font();
}

// The frozen columns lie over the viewport, so their width is included; a visible vertical scroll
// bar is not.
int GridView::viewWidth() const
{
    return PixelsToDialogUnits(model_->plainFont(), viewport()->width());
}

void GridView::setRows(std::vector<std::vector<GridCellValue>> rows)
{
    const Standing was = standing();
    quiet_ = true;
    const bool reset = model_->setRows(std::move(rows));
    quiet_ = false;
    // Without a reset the views kept their selection and scroll position, and there is nothing to
    // restore.
    if (reset) {
        standAgain(was);
    }
}

// The scroll positions and the 1-based current cell, 0 for none. Of a selected block only the
// current cell is remembered.
GridView::Standing GridView::standing() const
{
    return Standing{horizontalScrollBar()->value(), verticalScrollBar()->value(), selectedRow(), selectedColumn()};
}

void GridView::standAgain(const Standing& was)
{
    // The scroll bars take the ranges of the new rows and columns now, not at the next layout, so
    // that the old position is within them.
    updateGeometries();
    // Selecting comes before the scroll bars are set, because making a cell current can scroll the
    // view to it. A row that no longer exists becomes the last one, as selectCell limits it.
    if (was.row > 0) {
        selectCell(was.row, was.column);
    }
    horizontalScrollBar()->setValue(was.sideways);
    verticalScrollBar()->setValue(was.down);
}

void GridView::setGridFont(const GridFont& font)
{
    // The widths are dialog units of the grid's font: the columns keep them in the new one.
    const std::vector<GridColumn> kept = columns();
    // The widths had to be read before this call: columns() converts pixels with the model's font,
    // which changes here.
    model_->setGridFont(font);
    quiet_ = true;
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        for (std::size_t i = 0; i < kept.size(); ++i) {
            view->horizontalHeader()->resizeSection(static_cast<int>(i),
                                                    DialogUnitsToPixels(model_->plainFont(), kept[i].width));
        }
    }
    placeFrozenView();
    quiet_ = false;
    const int rowHeight = QFontMetrics(model_->plainFont()).height() + 4;
    // The colour is padded to six hex digits, so 255 becomes #0000ff. A negative colour gives an
    // empty style sheet, which takes away a line colour set earlier.
    const QString lines = font.lineColour < 0 ? QString()
                                              : QStringLiteral("QTableView { gridline-color: #%1; }")
                                                    .arg(font.lineColour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        // A header does not make sections smaller than its minimum, so the minimum is lowered
        // first where the row height is below it.
        view->verticalHeader()->setMinimumSectionSize(
            std::min(rowHeight, view->verticalHeader()->minimumSectionSize()));
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        view->setStyleSheet(lines);
    }
}

// The current cell counts only while it is also selected, as the two can differ; 0 means no
// selection.
int GridView::selectedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() + 1 : 0;
}

int GridView::selectedColumn() const
{
    return selectedRow() > 0 ? currentIndex().column() + 1 : 0;
}

// Selects without reporting. A row or column below 1 clears the selection, and one past the end is
// limited to the last: row 12 of 10 selects row 10.
void GridView::selectCell(int row, int column)
{
    quiet_ = true;
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    if (row < 1 || column < 1 || rows == 0 || columns == 0) {
        // Drops the current cell along with the selection.
        selectionModel()->clear();
    } else {
        const QModelIndex cell = model_->index(std::min(row, rows) - 1, std::min(column, columns) - 1);
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    }
    // The flag does not nest: it is false after this call even if the caller had set it.
    quiet_ = false;
}

void GridView::setEditLength(int column, int length)
{
    model_->setEditLength(column - 1, length);
    // The triggers hold for the whole view, so one editable column turns them on; the model's
    // flags() still refuses cells of the other columns.
    const EditTriggers triggers =
        model_->anyEditable() ? EditTriggers(DoubleClicked | EditKeyPressed) : EditTriggers(NoEditTriggers);
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        view->setEditTriggers(triggers);
    }
}

void GridView::setBlockSelection(bool on)
{
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        view->setSelectionMode(on ? ContiguousSelection : SingleSelection);
    }
}

// Gives the smallest rectangle around all selected ranges: rows 2 to 3 and row 5 give rows 2 to 5.
// With nothing selected it is a default GridBlock.
GridBlock GridView::selectedBlock() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        return {};
    }
    GridBlock block{selection.front().top() + 1, selection.front().left() + 1, selection.front().bottom() + 1,
                    selection.front().right() + 1};
    for (const QItemSelectionRange& range : selection) {
        block.firstRow = std::min(block.firstRow, range.top() + 1);
        block.firstColumn = std::min(block.firstColumn, range.left() + 1);
        block.lastRow = std::max(block.lastRow, range.bottom() + 1);
        block.lastColumn = std::max(block.lastColumn, range.right() + 1);
    }
    return block;
}

// Goes through the real editor, so the length limit, the delegate's Enter handling and setData all
// act as they do for typing. False means that the cell is outside the grid, is not editable or got
// no editor.
bool GridView::editCellAsUser(int row, int column, const std::string& text)
{
    const QModelIndex cell = model_->index(row - 1, column - 1);
    if (!cell.isValid() || (model_->flags(cell) & Qt::ItemIsEditable) == 0) {
        return false;
    }
    // The editor opens in the main view even for a frozen column, so openEditor need look on this
    // viewport alone.
    edit(cell);
    QLineEdit* editor = openEditor();
    if (!editing() || editor == nullptr) {
        return false;
    }
    editor->setText(model_->shownText(column - 1, text)); // the editor's length limit cuts it, as typing would stop
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The delegate's event filter takes this Enter, and sendEvent returns after it was handled, so
    // the text has been committed by then.
    QApplication::sendEvent(editor, &enter);
    return true;
}

QLineEdit* GridView::openEditor() const
{
    // A closed editor stays hidden on the viewport until it is deleted.
    for (auto* editor : viewport()->findChildren<QLineEdit*>()) {
        if (!editor->isHidden()) {
            return editor;
        }
    }
    return nullptr;
}

bool GridView::selectBlockAsUser(const GridBlock& block)
{
    if (!blockSelection() || block.firstRow < 1 || block.firstColumn < 1 || block.lastRow > model_->rowCount() ||
        block.lastColumn > model_->columnCount()) {
        return false;
    }
    quiet_ = true;
    const QModelIndex first = model_->index(block.firstRow - 1, block.firstColumn - 1);
    const QModelIndex last = model_->index(block.lastRow - 1, block.lastColumn - 1);
    // The last corner becomes current, as where a drag ends. NoUpdate leaves the selecting to the
    // next line, and quiet_ leaves the reporting to the single event below.
    selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    quiet_ = false;
    report(GridEvent(EventKind::NewSelection, Key::MouseLeft, block.lastRow, block.lastColumn));
    return true;
}

void GridView::pickCell(int row, int column, Key how)
{
    const QModelIndex cell = model_->index(row - 1, column - 1);
    // A right click inside the selection moves the current cell but keeps the block, so that a
    // menu can act on all of it.
    if (how == Key::MouseRight && cell.isValid() && selectionModel()->isSelected(cell)) {
        quiet_ = true;
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        quiet_ = false;
        report(GridEvent(EventKind::NewSelection, how, row, column));
        return;
    }
    selectCell(row, column);
    // The event names the cell that was really selected, after selectCell's limits; if the
    // selection was cleared, nothing is reported.
    if (selectedRow() > 0) {
        report(GridEvent(EventKind::NewSelection, how, selectedRow(), selectedColumn()));
    }
}

// Row 0 marks the event as one of the heading.
void GridView::clickHeading(int column, Key how, bool ctrl)
{
    Event ev = GridEvent(EventKind::AlertKey, how, 0, column);
    ev.ctrl = ctrl;
    report(std::move(ev));
}

void GridView::resizeColumnAsUser(int column, int dialogUnits)
{
    // The column is 1-based: with two frozen columns, column 2 is resized in the frozen view and
    // column 3 in the main one.
    QTableView* view = column <= frozenCount_ ? frozen_ : this;
    HeaderWatch::ResizeAsUser(view->horizontalHeader(), column - 1,
                              DialogUnitsToPixels(model_->plainFont(), dialogUnits));
}

// Reports the cell the user moves to, by mouse or keyboard, as a left click. Changes made in the
// frozen view arrive here too, through the shared selection model, and so are reported once.
void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!quiet_ && current.isValid()) {
        report(GridEvent(EventKind::NewSelection, Key::MouseLeft, current.row() + 1, current.column() + 1));
    }
}

// A frozen column scrolls only up and down; another column is kept clear of the frozen ones.
void GridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Kept because the base class may scroll sideways to a column that the frozen view shows
    // anyway.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || frozenCount_ == 0) {
        return;
    }
    if (index.column() < frozenCount_) {
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    // With 120 pixels frozen and the column starting at 80, 40 pixels of it are covered; scrolling
    // back by 40 puts its start at 120. This works because the horizontal scroll bar counts
    // pixels.
    const int covered = frozenWidth() - columnViewportPosition(index.column());
    if (covered > 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
    }
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeFrozenView();
}

// Scroll bars and headings that come or go change the room the frozen columns cover.
void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozenView();
}

// A right click selects the cell under the pointer and says so, once.
bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == viewport() || watched == frozen_->viewport())) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The position is relative to the viewport that was pressed, so that viewport's own
            // view must look up the cell.
            auto* view = watched == viewport() ? static_cast<QTableView*>(this) : frozen_;
            const QModelIndex cell = view->indexAt(mouse->position().toPoint());
            if (cell.isValid()) {
                pickCell(cell.row() + 1, cell.column() + 1, Key::MouseRight);
            }
            // The press ends here, also beside the cells: the base class would otherwise handle it
            // as well and could change the selection pickCell has just set.
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// Measured in the main view, whose widths of these columns match the frozen view's.
int GridView::frozenWidth() const
{
    int width = 0;
    for (int i = 0; i < frozenCount_; ++i) {
        width += columnWidth(i);
    }
    return width;
}

void GridView::placeFrozenView()
{
    if (frozen_ == nullptr) { // still being made
        return;
    }
    if (frozenCount_ == 0) {
        frozen_->hide();
        return;
    }
    const int left = frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // The frozen view has its own heading row, so its height is the main viewport plus the
    // heading. Both then show equally many pixels of rows, and the same scroll value means the
    // same row in each.
    frozen_->setGeometry(left, frameWidth(), frozenWidth(), viewport()->height() + headerHeight);
    frozen_->show();
}

} // namespace platform::ui
