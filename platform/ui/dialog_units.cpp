#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "platform/ui/window_impl.h"

namespace platform::ui {

// A horizontal dialog unit is a quarter of the average character width of the control's font. Both
// directions round to the nearest, so that a width given in dialog units reads back unchanged.
namespace {
int CharWidth(const QWidget* widget)
{
    return std::max(1, widget->fontMetrics().averageCharWidth());
}
} // namespace

int DialogUnitsToPixels(const QWidget* widget, int units)
{
    return (units * CharWidth(widget) + 2) / 4;
}

int PixelsToDialogUnits(const QWidget* widget, int pixels)
{
    const int charWidth = CharWidth(widget);
    return (pixels * 4 + charWidth / 2) / charWidth;
}

int PixelsToDialogUnitsCovering(const QWidget* widget, int pixels)
{
    const int charWidth = CharWidth(widget);
    return (pixels * 4 + charWidth - 1) / charWidth;
}

} // namespace platform::ui
