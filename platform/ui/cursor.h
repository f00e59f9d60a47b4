#pragma once

#include "platform/ui/cursor_shape.h"

namespace platform::ui {

// Shows the shape over every window of the program until the next call; Arrow gives the windows
// their own pointers back. Without a GUI application only the shape is remembered.
void SetProgramCursor(CursorShape shape);

// The shape last set (Arrow at start).
CursorShape ProgramCursor();

// The shape the application actually shows over its windows now (Arrow when nothing overrides the
// windows' own pointers, or without a GUI application).
CursorShape ShownCursor();

} // namespace platform::ui
