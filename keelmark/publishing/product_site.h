#pragma once

// The addresses of the product's own web site: its version and download pages, the results
// folder that pages can be uploaded to, the share page, the help pages on styles and effects, and
// the pages the Help menu opens.

#include <string_view>

namespace km::publishing {

inline constexpr std::string_view kVersionPage = "https://www.keelmark.org/download/keelmark/updates.htm";
inline constexpr std::string_view kDownloadPage = "https://www.keelmark.org/category/download/keelmark";
// Where pages uploaded to the results folder can be read, followed by the file name.
inline constexpr std::string_view kResultsSiteAddress = "https://www.keelmark.org/results/";
inline constexpr std::string_view kSocialSharePage = "https://www.keelmark.org/social.php";
inline constexpr std::string_view kEffectsHelpPage = "https://www.keelmark.org/help/effects.htm";
inline constexpr std::string_view kStylesHelpPage = "https://www.keelmark.org/help/styles.htm";
inline constexpr std::string_view kFaqPage = "https://www.keelmark.org/help/faq.htm";
inline constexpr std::string_view kWebSite = "https://www.keelmark.org/";
inline constexpr std::string_view kUserGroupPage = "https://www.keelmark.org/community/";

} // namespace km::publishing
