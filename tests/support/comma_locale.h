#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace km::test {

// The German locale, whose numbers have a decimal comma; it must be generated on the machine
// (localedef -i de_DE -f UTF-8 de_DE.UTF-8).
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Runs each test with the C library's numbers in the comma form, as a German user's environment
// would leave them without the start-up's reset, and puts the numbers' locale back afterwards. A
// machine without the locale skips the tests.
class CommaDecimalLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        before_ = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, kCommaLocale) == nullptr) {
            GTEST_SKIP() << kCommaLocale << " is not installed";
        }
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, before_.c_str()); }

private:
    std::string before_;
};

} // namespace km::test
