#pragma once

// The results-site submission wizard that the template command html.sailracerwiz opens: who sends
// the results, then the results lines for the site's web form, added to the run's page.

#include <cstdint>
#include <string>

namespace km::publishing {

struct PublishRun;

// The address of the results site's web form, to which the page of the plugin's template posts the
// lines: the setting "Options"/"VedoVivarFormAddress" (a scheme in front is kept; an address without
// one is taken as "http://"), like the addresses of the other services, so that a moved form needs
// no new program. Its default is the public site's form.
std::string ResultsSiteFormAddress();
// The site the wizard's caption names: the form address's host.
std::string ResultsSiteHost();

// 1 after Finish (the lines are in the run's TEXTQ, and escaped for the page in its HTMLQ), 2 when
// cancelled.
std::int32_t WinSaveVedovivarToHTML(PublishRun& run);

} // namespace km::publishing
