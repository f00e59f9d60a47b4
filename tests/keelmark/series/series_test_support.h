#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "keelmark/series/tables.h"

namespace km::series::test {

// Every test of the series starts from an empty series.
class SeriesTest : public ::testing::Test {
protected:
    void SetUp() override { km::series::ResetAll(); }
    void TearDown() override { km::series::ResetAll(); }
};

// Adds a competitor in handle order with the fields set by `fill`; returns its handle.
inline std::int32_t AddCompetitor(const std::function<void(ComRecord&)>& fill = {})
{
    COMQ.clearRecord();
    COMQ.rec.HANDLE = NextId();
    if (fill) {
        fill(COMQ.rec);
    }
    COMQ.add(ComByHandle);
    return COMQ.rec.HANDLE;
}

// How many times the message windows showed a message holding `text` while `action` ran. The
// message windows write what they show to standard error until they stand on the window runtime.
inline int CountMessages(const std::function<void()>& action, std::string_view text)
{
    ::testing::internal::CaptureStderr();
    action();
    const std::string out = ::testing::internal::GetCapturedStderr();
    int count = 0;
    for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace km::series::test
