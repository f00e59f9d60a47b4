#pragma once

// How Fedlink shows the names that the federation's feed gives in capitals: each word capitalised,
// given names of several words joined by hyphens, and the Dutch and German particles in lower case.

#include <string>
#include <string_view>

namespace fedlink {

// Each letter that follows a non-letter in upper case, every other letter in lower case
// (Windows-1252 letters, accented ones included): "O'BRIEN-SMITH" gives "O'Brien-Smith".
std::string MixedCase(std::string_view text);
// Mixed case, with every "Van " and "Von " written "van " and "von ".
std::string FederationFamilyName(std::string_view text);
// Mixed case, with every blank written "-".
std::string FederationGivenName(std::string_view text);

} // namespace fedlink
