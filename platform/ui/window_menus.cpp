// The menus of a window built while the program runs, and the colours of menu and item texts.
#include "platform/ui/window.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "platform/ui/window_impl.h"

namespace platform::ui {

namespace {

// The dynamic property that holds a menu item's own text colour (0xRRGGBB).
const char* const kItemColour = "itemColour";

// A menu item has no text colour of its own: the menus and menu bars that show a coloured item draw
// through this style, which gives each item its colour as it is drawn.
class ItemColourStyle : public QProxyStyle {
public:
    // Qt does not tell a style which action it is drawing, so the item is found by its place: the
    // one under the middle of the rectangle to be drawn. Elements other than menu and menu bar
    // items leave it null and are drawn as usual.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const QAction* item = nullptr;
        if (element == CE_MenuItem) {
            if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
                item = menu->actionAt(option->rect.center());
            }
        } else if (element == CE_MenuBarItem) {
            if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
                item = bar->actionAt(option->rect.center());
            }
        }
        const QVariant colour = item != nullptr ? item->property(kItemColour) : QVariant();
        const auto* menuOption = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // The test is for a valid property and not for a nonzero one, since black is 0 and is a
        // colour like the others.
        if (!colour.isValid() || menuOption == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option is const and belongs to the caller, so the colour goes into a copy.
        QStyleOptionMenuItem coloured = *menuOption;
        const QColor text = QColor::fromRgb(static_cast<QRgb>(colour.toInt()));
        // Styles differ in the palette role they take an item's text from, so three are set. The
        // Disabled group is left as it is, so that a disabled item still looks disabled.
        for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            coloured.palette.setColor(QPalette::Active, role, text);
            coloured.palette.setColor(QPalette::Inactive, role, text);
        }
        QProxyStyle::drawControl(element, &coloured, painter, widget);
    }
};

void DrawItemColours(QWidget* menuOrBar)
{
    // A menu gets the style once, however many of its items are coloured. setStyle does not take
    // ownership, so the menu is made the style's parent and deletes it in the end.
    if (dynamic_cast<ItemColourStyle*>(menuOrBar->style()) == nullptr) {
        auto* style = new ItemColourStyle;
        style->setParent(menuOrBar);
        menuOrBar->setStyle(style);
    }
    // A new colour under a style already in place changes nothing on the screen until the menu is
    // painted again.
    menuOrBar->update();
}

} // namespace

void Window::Impl::connectAction(QAction* action, const std::string& name)
{
    // The name is captured by value, because the action outlives this call. The connection ends
    // with either the action or the Impl.
    QObject::connect(action, &QAction::triggered, this, [this, name] { push(MakeEvent(EventKind::Accepted, name)); });
}

void Window::addMenuItem(const std::string& menuName, const std::string& item, const std::string& text,
                         const std::string& statusText, const std::string& shortcut)
{
    Impl& d = *impl_;
    auto* menu = qobject_cast<QMenu*>(d.findWidget(menuName));
    if (menu == nullptr) {
        d.fault("\"" + menuName + "\" is not a menu");
        return;
    }
    // An item built again under the same name replaces the old one.
    delete d.findAction(item);
    // A text of "-" makes a separator, which gets a name but no status text, shortcut or event.
    // The item is added at the end of the menu, so one built again loses its old place, and its
    // colour went with the old action.
    QAction* action = text == "-" ? menu->addSeparator() : menu->addAction(QName(text));
    action->setObjectName(Q(item));
    if (!action->isSeparator()) {
        action->setStatusTip(Q(statusText));
        // The portable form, such as "Ctrl+S", does not depend on the user's language, and
        // menuItemShortcut writes the same form back.
        action->setShortcut(QKeySequence(Q(shortcut), QKeySequence::PortableText));
        d.connectAction(action, item);
    }
}

std::string Window::menuItemStatusText(const std::string& item) const
{
    const QAction* action = impl_->findAction(item);
    return action != nullptr ? S(action->statusTip()) : std::string();
}

std::string Window::menuItemShortcut(const std::string& item) const
{
    const QAction* action = impl_->findAction(item);
    return action != nullptr ? S(action->shortcut().toString(QKeySequence::PortableText)) : std::string();
}

void Window::removeMenuItem(const std::string& item)
{
    Impl& d = *impl_;
    QAction* action = d.findAction(item);
    if (action == nullptr) {
        d.fault("no menu item \"" + item + "\"");
        return;
    }
    // Deleting an action also takes it out of the menus that show it.
    delete action;
}

void Window::setItemColour(const std::string& name, int rgb)
{
    Impl& d = *impl_;
    const Impl::Target t = d.target(name);
    if (t.action == nullptr) {
        d.fault("\"" + name + "\" is not a menu or menu item");
        return;
    }
    // A negative colour sets an invalid QVariant, which removes the dynamic property, so the item
    // is drawn in the menu's usual colour again and itemColour gives -1.
    t.action->setProperty(kItemColour, rgb < 0 ? QVariant() : QVariant(rgb & 0xFFFFFF));
    // One action can be shown in several places, and a menu's own action is shown by its menu bar
    // or parent menu. Each menu or bar that shows it must draw through the style; toolbars and
    // other widgets are passed over.
    for (QObject* shower : t.action->associatedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(shower);
            w != nullptr && (qobject_cast<QMenu*>(w) != nullptr || qobject_cast<QMenuBar*>(w) != nullptr)) {
            DrawItemColours(w);
        }
    }
}

int Window::itemColour(const std::string& name) const
{
    const Impl::Target t = impl_->target(name);
    const QVariant colour = t.action != nullptr ? t.action->property(kItemColour) : QVariant();
    return colour.isValid() ? colour.toInt() : -1;
}

} // namespace platform::ui
