#include "keelmark/view/plugin_commands.h"

#include <string>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/helper_link/helper_link.h"
#include "keelmark/publishing/news_wizard.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/view/refresh.h"
#include "platform/files/file_system.h"

namespace km::view {
namespace {

namespace sv = km::services;

// A page published through a template kept in the program's plugins folder. Publishing may change
// the series options and carries ratings and alias results forward, so the view follows.
int PublishPluginTemplate(SeriesWindow& sw, const char* plugin)
{
    km::publishing::PublishFromTemplate(sv::ProgramFolder() + "/plugins/" + plugin + "/template.htm");
    return RefreshView(sw);
}

} // namespace

int SendResultsAsXmlCommand(SeriesWindow&)
{
    km::exchange::WinSaveResultsToXML();
    return 0;
}

int SendToYachtsAndYachtingCommand(SeriesWindow&)
{
    km::publishing::WinPubToYandY();
    return 0;
}

int SendToRyaCommand(SeriesWindow&)
{
    km::exchange::WinPubToRYA();
    return 0;
}

int SendRatingsToVedoVivarCommand(SeriesWindow&)
{
    km::exchange::WinPubToSR();
    return 0;
}

int SendResultsToVedoVivarCommand(SeriesWindow& sw)
{
    return PublishPluginTemplate(sw, "vedovivar");
}

int PublishYouthTrophyTableCommand(SeriesWindow& sw)
{
    return PublishPluginTemplate(sw, "youth");
}

std::string FedlinkProgramFile()
{
    return sv::ProgramFolder() + "/fedlink";
}

// The interface program is given the helper link's socket, by which it reaches the main window,
// and a new token, without which the link lets no program attach.
int StartFedlinkCommand(SeriesWindow&)
{
    const std::string program = FedlinkProgramFile();
    if (!platform::files::FileExists(program)) {
        sv::MyMessage("Can not find Fedlink.exe");
        return 0;
    }
    km::helper_link::StartFedlink(program);
    return 0;
}

} // namespace km::view
