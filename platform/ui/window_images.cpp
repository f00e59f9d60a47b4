// Colour swatches: image controls that show one plain colour, drawn in memory.
#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>

#include "platform/ui/window_impl.h"

namespace platform::ui {

namespace {

// The size of a swatch in pixels, as the colour options show them.
constexpr int kSwatchWidth = 48;
constexpr int kSwatchHeight = 16;

// Reads back the colour of a picture from its middle pixel, (24, 8) for a full swatch of 48 by 16.
// The mask drops the alpha byte, so a colour lies between 0 and 0xFFFFFF and -1 can stand for no
// picture.
int ColourAtMiddle(const QPixmap& picture)
{
    if (picture.isNull()) {
        return -1;
    }
    const QImage image = picture.toImage();
    return static_cast<int>(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFFu);
}

} // namespace

void Window::setImageColour(const std::string& name, int rgb)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    // Only the low 24 bits count, so imageColour can give back the same 0xRRGGBB.
    swatch.fill(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setPixmap(swatch);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setIcon(QIcon(swatch));
    } else {
        d.fault("\"" + name + "\" shows no image");
    }
}

int Window::imageColour(const std::string& name) const
{
    QWidget* w = impl_->findWidget(name);
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return ColourAtMiddle(label->pixmap());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // The icon may come back scaled down to the button's icon size, say 16 by 5, but a plain
        // colour survives that and the middle pixel still holds it.
        return button->icon().isNull() ? -1 : ColourAtMiddle(button->icon().pixmap(button->iconSize()));
    }
    int index = 0;
    // A tab page shows its picture on the sheet's tab, so the icon is looked up by the page's
    // index there. Tab icons are only read here; setImageColour sets labels and buttons.
    if (const QTabWidget* sheet = impl_->sheetOf(w, &index)) {
        const QIcon icon = sheet->tabIcon(index);
        return icon.isNull() ? -1 : ColourAtMiddle(icon.pixmap(sheet->iconSize()));
    }
    return -1;
}

} // namespace platform::ui
