// Addresses given by the user or a setting: a scheme is kept, and only an address without one is
// taken as http.
#include <gtest/gtest.h>

#include "keelmark/exchange/web_addresses.h"

namespace km::exchange::test {
namespace {

TEST(WebAddresses, ASchemeIsKeptAndOnlyAnAddressWithoutOneGetsHttp)
{
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"www.example.org/club", "http://www.example.org/club"},
        {"  www.example.org  ", "http://www.example.org"},
        {"http://www.example.org", "http://www.example.org"},
        {"https://www.example.org", "https://www.example.org"},
        {"HTTPS://www.example.org", "HTTPS://www.example.org"},
        {"ftp://files.example.org", "ftp://files.example.org"},
        {"mailto:race.office@example.org", "mailto:race.office@example.org"},
        {"localhost:8080/page", "http://localhost:8080/page"},
        {"www.example.org/?next=http://x", "http://www.example.org/?next=http://x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressWithScheme(c.given), c.used) << c.given;
    }
}

} // namespace
} // namespace km::exchange::test
