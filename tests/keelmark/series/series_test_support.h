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

// How many times the series modules showed a message holding `text` while `action` ran.
inline int CountMessages(const std::function<void()>& action, std::string_view text)
{
    int count = 0;
    SetSeriesMessageHandler([&](const std::string& message) {
        if (message.find(text) != std::string::npos) {
            ++count;
        }
    });
    action();
    SetSeriesMessageHandler({});
    return count;
}

}  // namespace km::series::test
