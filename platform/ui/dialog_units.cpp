#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "platform/ui/dialog_units.h"

namespace platform::ui {

// The layouts' widths were drawn on a system whose dialog unit across is a quarter of the font's
// average character width, that average taken over the 52 letters of the alphabet and rounded as
// that system rounds it (a font's own "average width" is narrower, and left DNF cut in a race
// column). Both directions round to the nearest, so that a width given in dialog units reads back
// unchanged. Down, the unit is an eighth of the font's character height (ascent and descent, without
// the leading between lines), rounded to the nearest pixel as well.
namespace {
int CharWidth(const QFont& font)
{
    const int letters =
        QFontMetrics(font).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return std::max(1, (letters / 26 + 1) / 2);
}
} // namespace

int DialogUnitsToPixels(const QFont& font, int units)
{
    return (units * CharWidth(font) + 2) / 4;
}

int PixelsToDialogUnits(const QFont& font, int pixels)
{
    const int charWidth = CharWidth(font);
    return (pixels * 4 + charWidth / 2) / charWidth;
}

int PixelsToDialogUnitsCovering(const QFont& font, int pixels)
{
    const int charWidth = CharWidth(font);
    return (pixels * 4 + charWidth - 1) / charWidth;
}

int DialogUnitsDownToPixels(const QFont& font, int units)
{
    return (units * std::max(1, QFontMetrics(font).height()) + 4) / 8;
}

int DialogUnitsToPixels(const QWidget* widget, int units)
{
    return DialogUnitsToPixels(widget->font(), units);
}

int PixelsToDialogUnits(const QWidget* widget, int pixels)
{
    return PixelsToDialogUnits(widget->font(), pixels);
}

} // namespace platform::ui
