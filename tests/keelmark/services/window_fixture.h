#pragma once

// A clean settings store, log book and window protocol for each window test. The store and the
// test's files live in a StoreFolder (tests/support/script_store.h), so closing windows costs no disk
// syncs.

#include <gtest/gtest.h>

#include <string>

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/log.h"
#include "keelmark/services/registry.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/script_store.h"

namespace km::test {

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        km::services::SetSettingsBeep([] {});
        km::services::SetLogClock([] { return std::string("10:11:12"); });
        km::services::LOGQ.clear();
        km::services::HarvestMode = false;
        km::services::GenerateTips = false;
        km::services::ClearTypeOption = 8;
        km::services::WindowResponse = 0;
    }
    void TearDown() override
    {
        km::services::SetSettingsBeep(nullptr);
        km::services::SetLogClock(nullptr);
        km::services::HarvestMode = false;
        km::services::GenerateTips = false;
        km::services::ClearTypeOption = 8;
    }

    // Whether a setting is stored at all (a missing one reads back as the default).
    static bool Stored(const std::string& section, const std::string& key)
    {
        return km::services::GetSetting(section, key, "<missing>") != "<missing>";
    }
    static std::string Setting(const std::string& section, const std::string& key)
    {
        return km::services::GetSetting(section, key, "<missing>");
    }
    // The log book's lines, joined by "|", without their times.
    static std::string LogText()
    {
        std::string text;
        for (const auto& row : km::services::LOGQ.rows) {
            text += (text.empty() ? "" : "|") + row.WHAT;
        }
        return text;
    }

    StoreFolder dir_; // the settings ("config", "program") and the test's own files
    km::services::SettingsLocationForTest settings_{false, dir_.file("program")};
};

} // namespace km::test
