#pragma once

// A clean series for each scoring-system test, and short ways to put systems and codes in it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/wiring/modules.h"

namespace km::series {

class ScoringFixture : public ::testing::Test {
protected:
    void SetUp() override { km::wiring::ResetAll(); }
    void TearDown() override { km::wiring::ResetAll(); }

    // The series' remembered top scoring system.
    static std::int32_t& Remembered() { return km::series::SER.serscoringhandle; }

    // Adds races to the series, handles from the series' counter.
    static void AddRaces(int count)
    {
        for (int i = 0; i < count; ++i) {
            km::series::RACQ.clearRecord();
            km::series::RACQ.rec.HANDLE = km::series::NextId();
            km::series::RACQ.rec.RANK = static_cast<std::int32_t>(km::series::RACQ.records() + 1);
            km::series::RACQ.add(km::series::RacByHandle);
        }
    }

    // Stores a system with these values (the others cleared) in handle order; nothing is current.
    // The handle counter is raised past the handle, as reading a series does, so that a handle given
    // out later cannot repeat it whichever test ran before.
    static void AddSystem(std::int32_t handle, std::int32_t parent, std::string_view name, std::string_view field = "",
                          std::string_view value = "")
    {
        km::series::RaiseIdCounter(handle);
        const ScrRecord current = SCRQ.rec;
        SCRQ.clearRecord();
        SCRQ.rec.HANDLE = handle;
        SCRQ.rec.PARENT = parent;
        SCRQ.rec.NAME = name;
        SCRQ.rec.FIELD = field;
        SCRQ.rec.VALUE = value;
        SCRQ.add(ScrHandleKey());
        SCRQ.rec = current;
    }

    // Stores a code of a system with the given method and value.
    static void AddCode(std::int32_t handle, std::string_view code, std::string_view method = "",
                        std::string_view value = "")
    {
        SCRCODEQ.clearRecord();
        SCRCODEQ.rec.HANDLE = handle;
        SCRCODEQ.rec.CODE = code;
        SCRCODEQ.rec.METHOD = method;
        SCRCODEQ.rec.VALUE = value;
        AddCodeInKeyOrder(SCRCODEQ);
    }
};

} // namespace km::series
