#include "keelmark/publishing/page_commands.h"

#include "keelmark/publishing/publish_run.h"

namespace km::publishing {
namespace {

// Whether `line` holds `command` (in small letters, with one point) in any case. Every line of a page
// is asked as it is written: the points of the line are found first and the command compared there.
bool HoldsCommand(std::string_view line, std::string_view command)
{
    const std::size_t point = command.find('.');
    for (std::size_t at = line.find('.', point); at != std::string_view::npos; at = line.find('.', at + 1)) {
        if (SameAsciiWord(line.substr(at - point, command.size()), command)) {
            return true;
        }
    }
    return false;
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
