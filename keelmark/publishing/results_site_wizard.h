#pragma once

// The results-site submission wizard that the template command html.sailracerwiz opens: who sends
// the results, then the results lines for the site's web form, added to the run's page.

#include <cstdint>
#include <string_view>

namespace km::publishing {

struct PublishRun;

// The results site's address, named in the wizard's caption.
inline constexpr std::string_view kVedoVivarSite = "www.vedovivar.com";

// 1 after Finish (the lines are in the run's TEXTQ, and escaped for the page in its HTMLQ), 2 when
// cancelled.
std::int32_t WinSaveVedovivarToHTML(PublishRun& run);

} // namespace km::publishing
