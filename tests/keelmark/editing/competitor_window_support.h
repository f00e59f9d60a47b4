#pragma once

// The club series with the competitor windows' interface switches on, for the Edit competitor tests.

#include <string>

#include "keelmark/editing/edit_competitor.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "platform/ui/window.h"
#include "tests/keelmark/editing/club_series_fixture.h"

namespace km::editing::test {

class CompetitorWindowTest : public ClubSeriesTest {
protected:
    void SetUp() override
    {
        ClubSeriesTest::SetUp();
        SetSwitches(true);
    }

    // The switches that show the Flight and Alias tabs, the extra crew, medal and high-point fields.
    static void SetSwitches(bool on)
    {
        km::series::UIQ.rec = {};
        km::series::UiRecord& ui = km::series::UIQ.rec;
        ui.LITE = 0;
        ui.APPLE = on ? 1 : 0;
        ui.COMPALIAS = on ? 1 : 0;
        ui.COMPFIELDS = on ? 1 : 0;
        ui.MEDALRACE = on ? 1 : 0;
        ui.HIGHPOINT = on ? 1 : 0;
        ui.WINDRATINGS = on ? 1 : 0;
    }

    // Changes one stored competitor.
    template <class F> static void ChangeCompetitor(std::int32_t com, F&& change)
    {
        ASSERT_TRUE(km::series::GetCompetitor(com));
        change(km::series::COMQ.rec);
        km::series::COMQ.put();
    }

    static km::series::ComRecord Stored(std::int32_t com)
    {
        km::series::GetCompetitor(com);
        return km::series::COMQ.rec;
    }

    static std::string Flight(std::int32_t com, std::int32_t race)
    {
        km::series::GetResult(com, race);
        return km::series::RESQ.rec.RACEFLIGHT;
    }
};

} // namespace km::editing::test
