#pragma once

// The product's results web site, reached by FTP, where a club without a web site of its own can
// put a page. Its password is a setting ("Options"/"ResultsSitePass") rather than a fixed value in
// the program, so that a changed password needs no new program; its default is the site's
// published one.

#include <string>

namespace km::publishing {

std::string ResultsSiteServer();
std::string ResultsSiteUser();
std::string ResultsSitePass();
std::string ResultsSiteFolder();

} // namespace km::publishing
