#pragma once

// A clean settings store, log book and window protocol for each window test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "keelmark/services/log.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/window_protocol.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace km::test {

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            oldXdg_ = old;
        }
        setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        std::filesystem::create_directories(dir_.file("program"));
        km::services::SetSettingsLocation(false, dir_.file("program"));
        km::services::SetSettingsBeep([] {});
        km::services::SetLogClock([] { return std::string("10:11:12"); });
        km::services::LOGQ.clear();
        km::services::HarvestMode = false;
        km::services::GenerateTips = false;
        km::services::ClearTypeOption = 8;
        km::services::WindowResponse = 0;
        km::services::SetWindowTextHooks({});
    }
    void TearDown() override
    {
        setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        km::services::SetSettingsLocation(false, "");
        km::services::SetSettingsBeep(nullptr);
        km::services::SetLogClock(nullptr);
        km::services::HarvestMode = false;
        km::services::GenerateTips = false;
        km::services::ClearTypeOption = 8;
        km::services::SetWindowTextHooks({});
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

    TempDir dir_;
    std::string oldXdg_;
};

}  // namespace km::test
