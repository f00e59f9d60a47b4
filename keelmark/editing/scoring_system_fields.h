#pragma once

// The fields of a scoring system as the "Edit scoring system" window shows them: which control edits
// which field, how, and at what width.

#include "keelmark/series/scrq.h"
#include "platform/ui/window.h"

namespace km::editing {

// Every edited field into its control (the rating system and the name, fleet field and value are
// the window's own: they need more than a plain copy).
void LoadSystemFields(platform::ui::Window& w, const km::series::ScrRecord& system);
// Every control back into its field, texts cut to the width the window edits and then to the field.
// An option whose stored value none of its radios has (a name from an older file) keeps the value.
void StoreSystemFields(const platform::ui::Window& w, km::series::ScrRecord& system);

} // namespace km::editing
