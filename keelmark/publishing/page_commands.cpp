#include "keelmark/publishing/page_commands.h"

#include "keelmark/publishing/publish_run.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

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
    return km::services::ContainsText(line, "html.style") > 0;
}

bool IsScriptCommand(std::string_view line)
{
    return km::services::ContainsText(line, "html.javascript") > 0;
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
