#pragma once

// Dialog units: the measure the program's layouts give their sizes and positions in. They come from
// a font (the control's own, or for a grid the font its cells are drawn in): across, a quarter of
// its average character width; down, an eighth of its character height. Every conversion of the
// program's dialog units into pixels goes through these, so that widths and heights grow together
// with the font.

class QFont;
class QWidget;

namespace platform::ui {

// Across.
int DialogUnitsToPixels(const QFont& font, int units);
int PixelsToDialogUnits(const QFont& font, int pixels);
// Rounded up instead: a width of that many dialog units is at least `pixels` wide.
int PixelsToDialogUnitsCovering(const QFont& font, int pixels);
int DialogUnitsToPixels(const QWidget* widget, int units);
int PixelsToDialogUnits(const QWidget* widget, int pixels);

// Down.
int DialogUnitsDownToPixels(const QFont& font, int units);

} // namespace platform::ui
