#include <string>
#include <vector>

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/helper_link/helper_state.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/process/start_program.h"

namespace km::helper_link {
namespace {

namespace sv = km::services;
namespace se = km::series;

constexpr char kHelperProgram[] = "kmhelper";
// The rating mode travels as its own argument; it is cut as the scoring system's rating-mode field
// is, never the socket's name or the token.
constexpr std::size_t kModeWidth = 20;

std::string HelperPath()
{
    std::string folder = sv::ProgramFolder();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    const std::string path = folder + kHelperProgram;
    return platform::files::FileExists(path) ? path : std::string();
}

void Failed(const std::string& text)
{
    sv::MyMessage(text);
    State().window = -1;
}

// The socket a helper reaches the program by; blank, after a message, when the link is not open.
std::string LinkServer(const std::string& program)
{
    const std::string server = platform::link::HelperLinkServer();
    if (server.empty()) {
        sv::MyMessage(sv::Translate("The helper link is not open:") + " " + program + " " +
                      sv::Translate("not started"));
    }
    return server;
}

// KMHelper finds the series it works for as the first of the recent series, and another instance
// may have opened or saved a series of its own since this one opened its series: the open series is
// put first again and written to the settings file (the run gathers its settings until it ends)
// before the helper can read them. A new series not yet saved has no file to list.
void PutOpenSeriesFirst()
{
    const std::string file = sv::Clip(se::CurrentSeriesFile);
    if (platform::files::FileExists(file)) {
        sv::UpdateRecentFiles("", file);
    }
    sv::FlushSettings();
}

} // namespace

bool StartHelperProgram(const std::string& program, const std::vector<std::string>& args, const std::string& helper,
                        platform::process::StartFailure* failure)
{
    const std::string token = platform::link::NewHelperToken();
    platform::link::SetHelperToken(token, helper);
    return platform::process::StartProgram(program, args, {{platform::link::kHelperTokenVariable, token}}, failure);
}

void StartHelper(platform::link::HelperStartStep step)
{
    if (State().startHeld) {
        return; // the scoring run is the rescore KMHelper asked for: it starts no second run
    }
    const std::string path = HelperPath();
    if (path.empty()) {
        Failed(sv::Translate("Can not find KMHelper"));
        return;
    }
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        se::COMQ.get(i);
        se::COMQ.rec.NEWRATING = "";
        se::COMQ.put();
    }
    const std::string server = LinkServer(path);
    if (server.empty()) {
        State().window = -1;
        return;
    }
    std::vector<std::string> args{server};
    if (step != platform::link::HelperStartStep::None) {
        args.push_back(std::to_string(platform::link::NumberOf(step)));
        args.push_back(sv::Clip(km::scoring::HelperOutText()).substr(0, kModeWidth));
    }
    PutOpenSeriesFirst();
    // The file is there: a start that fails says why the system could not run it (a script whose
    // interpreter is missing fails as "No such file or directory", which is not the file's absence).
    platform::process::StartFailure failure;
    if (!StartHelperProgram(path, args, kKMHelper, &failure)) {
        Failed("ShellExecute() error code " + std::to_string(failure.code) + " (" + failure.reason + ")");
    }
}

void StartFedlink(const std::string& program)
{
    const std::string server = LinkServer(program);
    if (server.empty()) {
        return;
    }
    if (!StartHelperProgram(program, {server}, kFedlink)) {
        sv::MyMessage(program + " not found");
    }
}

} // namespace km::helper_link
