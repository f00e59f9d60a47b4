#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "keelmark/series/tables.h"
#include "keelmark/services/message_service.h"
#include "keelmark/wiring/modules.h"

namespace km::series::test {

// Every test of the series starts from an empty series.
class SeriesTest : public ::testing::Test {
protected:
    void SetUp() override { km::wiring::ResetAll(); }
    void TearDown() override { km::wiring::ResetAll(); }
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
    km::services::MessageCatcher caught;
    action();
    int count = 0;
    for (const auto& message : caught.texts()) {
        if (message.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

// Changes one stored result, or one stored competitor, in place.
template <class F> void ChangeResult(std::int32_t com, std::int32_t race, F&& change)
{
    ASSERT_TRUE(GetResult(com, race)) << com << "/" << race;
    change(RESQ.rec);
    RESQ.put();
}
template <class F> void ChangeCompetitor(std::int32_t com, F&& change)
{
    ASSERT_TRUE(GetCompetitor(com)) << com;
    change(COMQ.rec);
    COMQ.put();
}

} // namespace km::series::test
