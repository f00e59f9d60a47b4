#pragma once

// The Plugins menu: the submissions of results and news, the two pages published from templates of
// the program's own plugins folder, and the start of the World Sailing interface program.

#include "keelmark/view/series_window.h"

namespace km::view {

int SendResultsAsXmlCommand(SeriesWindow& sw);
int SendToYachtsAndYachtingCommand(SeriesWindow& sw);
int SendToRyaCommand(SeriesWindow& sw);
int SendRatingsToVedoVivarCommand(SeriesWindow& sw);
int SendResultsToVedoVivarCommand(SeriesWindow& sw);
int PublishYouthTrophyTableCommand(SeriesWindow& sw);
int StartFedlinkCommand(SeriesWindow& sw);

// The interface program's file: only the program's own folder is looked in, so that no file
// elsewhere can stand in for it.
std::string FedlinkProgramFile();

} // namespace km::view
