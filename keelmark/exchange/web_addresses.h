#pragma once

// Web addresses as the user or a setting gives them: an address that names its scheme
// ("https://", "ftp://", "mailto:") keeps it, and only one without a scheme is taken as "http://".

#include <string>
#include <string_view>

namespace km::exchange {

// The address trimmed, with "http://" in front when it names no scheme.
std::string AddressWithScheme(std::string_view address);

} // namespace km::exchange
