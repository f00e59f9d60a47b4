#include "platform/ui/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/ui/window_impl.h"

namespace platform::ui {

namespace {

std::string SizeText(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

bool Smaller(const QSize& has, const QSize& needs)
{
    return has.width() < needs.width() || has.height() < needs.height();
}

// What a label needs to show its text: a wrapped label the height of its text at the width it
// has (and the width of its longest word); any other label its whole line.
QSize LabelNeeds(const QLabel& label)
{
    if (label.wordWrap()) {
        return {label.minimumSizeHint().width(), label.heightForWidth(label.width())};
    }
    return label.sizeHint();
}

// A push button's text and icon inside the button's frame and margins. Styles give text buttons a
// least width of their own, which is a look and not the text's need, so it is left out here.
QSize ButtonNeeds(const QPushButton& button)
{
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    int width = text.width();
    int height = text.height();
    if (!button.icon().isNull()) {
        width += button.iconSize().width() + 4;
        height = std::max(height, button.iconSize().height());
    }
    const QStyle* style = button.style();
    const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return {width + margins, height};
}

// The title of a group box is drawn where the style puts it; it is cut when that place reaches
// beyond the box.
bool GroupTitleCut(const QGroupBox& box, std::string* detail)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(box.alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    option.features = box.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const int needs = box.fontMetrics().size(Qt::TextShowMnemonic, box.title()).width();
    if (box.rect().contains(label) && label.width() >= needs) {
        return false;
    }
    *detail = "its title needs " + std::to_string(label.left() + needs) + " pixels across, the box has " +
              std::to_string(box.width());
    return true;
}

// Why one control shows less than its whole text; empty when it shows all of it.
std::string Shortfall(const QWidget& w)
{
    QSize needs;
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty()) {
            return {};
        }
        needs = LabelNeeds(*label);
    } else if (qobject_cast<const QCheckBox*>(&w) != nullptr || qobject_cast<const QRadioButton*>(&w) != nullptr) {
        if (static_cast<const QAbstractButton&>(w).text().isEmpty()) {
            return {};
        }
        needs = w.sizeHint();
    } else if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        if (button->text().isEmpty()) {
            return {};
        }
        needs = ButtonNeeds(*button);
    } else if (const auto* box = qobject_cast<const QGroupBox*>(&w)) {
        std::string detail;
        return !box->title().isEmpty() && GroupTitleCut(*box, &detail) ? detail : std::string();
    } else if (const auto* sheet = qobject_cast<const QTabWidget*>(&w)) {
        const QTabBar* bar = sheet->tabBar();
        const int barNeeds = bar->sizeHint().width();
        if (!bar->isVisibleTo(sheet) || barNeeds <= sheet->width()) {
            return {};
        }
        return "its tabs need " + std::to_string(barNeeds) + " pixels across, the sheet has " +
               std::to_string(sheet->width()) + " (the tab bar scrolls)";
    } else {
        return {};
    }
    if (!Smaller(w.size(), needs)) {
        return {};
    }
    return "shows " + SizeText(w.size()) + " of the " + SizeText(needs) + " its text needs";
}

// What a list's cell needs to show its text whole: the text in the cell's font, laid out in fractions
// of a pixel and elided once it is wider than its room by any of them, with the margins the style
// keeps either side of it, after a tick box or an icon where the cell has one.
int CellNeeds(const QTreeView& list, const QModelIndex& index)
{
    const QVariant given = index.data(Qt::FontRole);
    const QFont font = given.isValid() ? given.value<QFont>().resolve(list.font()) : list.font();
    const QString text = index.data(Qt::DisplayRole).toString();
    const QStyle* style = list.style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    int needs = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2 * margin;
    if (index.data(Qt::CheckStateRole).isValid()) {
        needs += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list) + 2 * margin;
    }
    if (!index.data(Qt::DecorationRole).isNull()) {
        needs += list.iconSize().width() + 2 * margin;
    }
    return needs;
}

// One line for each cell of a list's shown rows (those whose parents are open) that shows less than
// its whole text: the cell's room is what the list places it in (after a tree row's indentation), as
// far as the list shows it without scrolling sideways.
void CutCells(const QTreeView& list, const QModelIndex& parent, const std::string& name, std::vector<std::string>& cuts)
{
    const QAbstractItemModel& model = *list.model();
    const int shownRight = list.viewport()->width();
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            const QRect cell = list.visualRect(index);
            if (index.data(Qt::DisplayRole).toString().isEmpty() || cell.isEmpty()) {
                continue;
            }
            const int has = std::min(cell.right() + 1, shownRight) - cell.left();
            const int needs = CellNeeds(list, index);
            if (has < needs) {
                cuts.push_back(name + ": \"" + S(index.data(Qt::DisplayRole).toString()) + "\" (column " +
                               std::to_string(column + 1) + ") shows " + std::to_string(has) + " of the " +
                               std::to_string(needs) + " pixels it needs across");
            }
        }
        const QModelIndex first = model.index(row, 0, parent);
        if (list.isExpanded(first)) {
            CutCells(list, first, name, cuts);
        }
    }
}

// The control as a failure names it: its use name, else its kind and text.
std::string Describe(const Window::Impl& d, const QWidget& w)
{
    std::string name = d.nameOf(&w);
    if (!name.empty()) {
        return name;
    }
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        text = button->text();
    } else if (const auto* box = qobject_cast<const QGroupBox*>(&w)) {
        text = box->title();
    }
    return std::string(w.metaObject()->className()) + " \"" + S(text) + "\"";
}

// Brings a sheet's page into view, with every page that holds it in the sheets around it.
void ShowPage(const Window::Impl& d, QTabWidget& sheet, int index)
{
    for (QWidget* p = sheet.parentWidget(); p != nullptr && p != d.widget; p = p->parentWidget()) {
        int outer = 0;
        if (QTabWidget* around = d.sheetOf(p, &outer)) {
            around->setCurrentIndex(outer);
        }
    }
    sheet.setCurrentIndex(index);
    // A page lays itself out when it is shown.
    QCoreApplication::processEvents();
}

} // namespace

std::vector<std::string> CutTexts(Window& window)
{
    Window::Impl& d = window.impl();
    std::vector<std::string> cuts;
    if (d.widget == nullptr) {
        return cuts;
    }
    std::set<const QWidget*> looked;
    const auto lookAtShown = [&] {
        for (const QWidget* w : d.widget->findChildren<QWidget*>()) {
            if (!w->isVisible() || !looked.insert(w).second) {
                continue;
            }
            const std::string why = Shortfall(*w);
            if (!why.empty()) {
                cuts.push_back(Describe(d, *w) + ": " + why);
            }
            if (const auto* list = qobject_cast<const QTreeView*>(w)) {
                CutCells(*list, list->rootIndex(), Describe(d, *w), cuts);
            }
        }
    };

    QCoreApplication::processEvents();
    lookAtShown();
    // Tabs the user has to pick are looked at in turn, without telling the window's procedure.
    const QList<QTabWidget*> sheets = d.widget->findChildren<QTabWidget*>();
    std::vector<int> shown;
    for (const QTabWidget* sheet : sheets) {
        shown.push_back(sheet->currentIndex());
    }
    const bool blocked = d.blockSignals;
    d.blockSignals = true;
    for (QTabWidget* sheet : sheets) {
        for (int i = 0; i < sheet->count(); ++i) {
            if (sheet->isTabVisible(i)) {
                ShowPage(d, *sheet, i);
                lookAtShown();
            }
        }
    }
    for (qsizetype i = sheets.size(); i-- > 0;) {
        sheets[i]->setCurrentIndex(shown[static_cast<std::size_t>(i)]);
    }
    QCoreApplication::processEvents();
    d.blockSignals = blocked;
    return cuts;
}

} // namespace platform::ui
