/*
 * Gives the FTP login details for the results site; the password is looked up at each call, the
 * others are constants.
 */
#include "keelmark/publishing/results_site.h"

#include "keelmark/services/registry.h"

namespace km::publishing {

std::string ResultsSiteServer()
{
    return "ftp.keelmark.org";
}

std::string ResultsSiteUser()
{
    return "results";
}

std::string ResultsSitePass()
{
    return km::services::GetSetting("Options", "ResultsSitePass", "quartz58");
}

std::string ResultsSiteFolder()
{
    return "";
}

} // namespace km::publishing
