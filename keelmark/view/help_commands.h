#pragma once

// The Help menu: the product's pages on the web, the log book and the settings store.

#include "keelmark/view/series_window.h"

namespace km::view {

int OpenFaqCommand(SeriesWindow& sw);
int OpenWebSiteCommand(SeriesWindow& sw);
int OpenUserGroupCommand(SeriesWindow& sw);
int LogBookCommand(SeriesWindow& sw);
int EditRegistryCommand(SeriesWindow& sw);

} // namespace km::view
