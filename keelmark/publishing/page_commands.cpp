#include "keelmark/publishing/page_commands.h"

#include <algorithm>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

// Whether `line` holds `command` (in small letters) in any case. A page is read through line by line
// as it is written, so no text is made for a line.
bool HoldsCommand(std::string_view line, std::string_view command)
{
    const auto same = [](char a, char b) { return km::services::LowerChar(a) == b; };
    return std::search(line.begin(), line.end(), command.begin(), command.end(), same) != line.end();
}

bool PageHas(const PublishRun& run, bool (*isCommand)(std::string_view))
{
    for (const std::string_view line : run.HTMLQ) {
        if (isCommand(line)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsStyleCommand(std::string_view line)
{
    return HoldsCommand(line, "html.style");
}

bool IsScriptCommand(std::string_view line)
{
    return HoldsCommand(line, "html.javascript");
}

bool PageHasStyleCommand(const PublishRun& run)
{
    return PageHas(run, IsStyleCommand);
}

bool PageHasScriptCommand(const PublishRun& run)
{
    return PageHas(run, IsScriptCommand);
}

} // namespace km::publishing
