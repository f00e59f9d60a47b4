#pragma once

// The two template commands that stay in the page until it is written: the publish runner puts the
// chosen style in place of html.style and the chosen effects in place of html.javascript.

#include <string_view>

namespace km::publishing {

struct PublishRun;

bool IsStyleCommand(std::string_view line);
bool IsScriptCommand(std::string_view line);

// Whether any line of the run's page holds the command.
bool PageHasStyleCommand(const PublishRun& run);
bool PageHasScriptCommand(const PublishRun& run);

} // namespace km::publishing
