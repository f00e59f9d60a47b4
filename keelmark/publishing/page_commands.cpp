#include "keelmark/publishing/page_commands.h"

#include "keelmark/publishing/page_queue.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

bool PageHas(bool (*isCommand)(std::string_view))
{
    for (const auto& line : HTMLQ.rows) {
        if (isCommand(line.BUF)) {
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

bool PageHasStyleCommand()
{
    return PageHas(IsStyleCommand);
}

bool PageHasScriptCommand()
{
    return PageHas(IsScriptCommand);
}

}  // namespace km::publishing
