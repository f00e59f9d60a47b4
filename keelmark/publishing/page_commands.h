#pragma once

// The two template commands that stay in the page until it is written: the publish runner puts the
// chosen style in place of html.style and the chosen effects in place of html.javascript.

#include <cstddef>
#include <string_view>

namespace km::publishing {

struct PublishRun;

// Whether `text` is `lower` (ASCII in small letters) in any case: every page line is asked for the
// commands and tags the runner changes, and only ASCII letters lower to ASCII ones in Windows-1252.
inline bool SameAsciiWord(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) != lower[i]) {
            return false;
        }
    }
    return true;
}

bool IsStyleCommand(std::string_view line);
bool IsScriptCommand(std::string_view line);

// Whether any line of the run's page holds the command.
bool PageHasStyleCommand(const PublishRun& run);
bool PageHasScriptCommand(const PublishRun& run);

} // namespace km::publishing
