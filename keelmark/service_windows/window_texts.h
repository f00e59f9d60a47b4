#pragma once

// What localisation does to a window as it opens: its texts and tips translated from the locale
// entries, or, during the start-up harvest, recorded in them; and the documentation page that
// /generate-tips writes for each window. Each works on the open window, whose key is
// CurrentWindowKey.

#include <string>

#include "platform/ui/window.h"

namespace km::services {

// The program's number of a control kind (locale.h), as the locale file's type names know it.
int ControlKindNumber(platform::ui::ControlKind kind);

// Gives the window and each of its controls the translation of its text and tip, where the locale
// has one that differs from the English by more than case and blanks. Nothing without a locale.
void TranslateWindow(platform::ui::Window& window);
// Looks up each text and tip of the window, marking the entries found as in use, and adds those the
// locale lacks with the English text as their translation. Nothing without a locale.
void HarvestWindowTexts(platform::ui::Window& window);
// The window's controls as one HTML table: a row per control that has a tip (a prompt's text
// labels the next such control), texts escaped. At most 30000 characters.
std::string DumpWindowTexts(const platform::ui::Window& window);
// Writes DumpWindowTexts to "<window key in lower case>.htm" in the current folder. A failure is
// shown in the plain message box and ends the writing of pages for the rest of the run.
void WriteWindowDocPage(const platform::ui::Window& window);

} // namespace km::services
