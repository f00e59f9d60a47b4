#include "keelmark/exchange/web_addresses.h"

#include <cctype>

#include "keelmark/services/text.h"

namespace km::exchange {
namespace {

// A scheme: a letter, then letters, digits, "+", "-" or ".", up to the "://" (or "mailto:").
bool NamesScheme(std::string_view address)
{
    // This form has no "//", so the search below would miss it.
    if (address.size() >= 7 && km::services::SameText(address.substr(0, 7), "mailto:")) {
        return true;
    }
    const auto end = address.find("://");
    if (end == std::string_view::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) {
        return false;
    }
    for (const char c : address.substr(0, end)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

} // namespace

std::string AddressWithScheme(std::string_view address)
{
    const std::string trimmed = km::services::Trimmed(address);
    return NamesScheme(trimmed) ? trimmed : "http://" + trimmed;
}

} // namespace km::exchange
