#pragma once

// Inside the window runtime: a control beside a splitter's handle (the property bar beside the
// grid) has no width of its own; the program gives it a share of the splitter, and the user drags
// its edge, the handle, to make it wider or narrower.

class QSplitter;
class QWidget;

namespace platform::ui {

// The splitter that holds `control` directly, and the control's place in it; nullptr when the
// control stands in a layout.
QSplitter* SplitterOf(const QWidget* control, int* index);
// Gives the control at `index` a width of `pixels` (at least its least width, where the user's drags
// stop too), the other controls of the splitter sharing the rest.
void SetSplitWidth(QSplitter* splitter, int index, int pixels);
// Drags the handle after the control at `index` with the mouse until the control is `pixels` wide
// (or as near as its least and most widths allow); false when no handle follows the control.
bool DragEdgeAsUser(QSplitter* splitter, int index, int pixels);

} // namespace platform::ui
