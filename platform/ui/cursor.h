#pragma once

namespace platform::ui {

// Pointer shapes the program sets for all of its windows at once.
enum class CursorShape {
    Arrow,      // the ordinary pointer
    Wait,       // busy
    Background, // the arrow with an hourglass: working in the background, the windows still drawn
    SizeNS,     // north-south sizing arrow
    SizeNESW,   // north-east/south-west sizing arrow
    SizeWE,     // west-east sizing arrow
    SizeNWSE,   // north-west/south-east sizing arrow
};

// Shows the shape over every window of the program until the next call; Arrow gives the windows
// their own pointers back. Without a GUI application only the shape is remembered.
void SetProgramCursor(CursorShape shape);

// The shape last set (Arrow at start).
CursorShape ProgramCursor();

// The shape the application actually shows over its windows now (Arrow when nothing overrides the
// windows' own pointers, or without a GUI application).
CursorShape ShownCursor();

} // namespace platform::ui
