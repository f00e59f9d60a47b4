#include "kmhelper/calc_profiles.h"

#include <cstddef>

namespace kmhelper {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string PathOfFileAddress(const std::string& address)
{
    const std::string scheme = "file://";
    if (address.rfind(scheme, 0) != 0) {
        return {};
    }
    std::string path;
    for (std::size_t k = scheme.size(); k < address.size(); ++k) {
        // A '%' without two hex digits after it stays as it stands. "%2F" gives 2 * 16 + 15 = 47,
        // a '/'.
        if (address[k] == '%' && k + 2 < address.size() && HexDigit(address[k + 1]) >= 0 &&
            HexDigit(address[k + 2]) >= 0) {
            path += static_cast<char>(HexDigit(address[k + 1]) * 16 + HexDigit(address[k + 2]));
            k += 2;
        } else {
            path += address[k];
        }
    }
    return path;
}

bool IsProfileArgument(const std::string& arg, const std::filesystem::path& profile)
{
    if (arg.rfind(kProfileArgument, 0) != 0) {
        return false;
    }
    // sizeof counts the closing null too, hence the - 1.
    const std::string named = PathOfFileAddress(arg.substr(sizeof kProfileArgument - 1));
    // Normalizing works on the text alone, so the folder need not exist; a blank path never
    // matches.
    return !named.empty() && std::filesystem::path(named).lexically_normal() == profile.lexically_normal();
}

} // namespace kmhelper
