#pragma once

// The pointer's shapes on their own, for code that names a shape but shows no window (the services'
// desktop hooks); platform/ui/cursor.h shows them.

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

} // namespace platform::ui
