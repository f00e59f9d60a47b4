#pragma once

#include <functional>
#include <string>

namespace km::services {

// The settings store: the user's options, remembered choices, window positions and recent files.
// Normally the user's settings tree (the program's "registry"); under /stick the file
// "keelmark.ini" in the program folder. Reading never fails and writing reports nothing but a beep.

// ---- Where settings live: set once at start-up, before the first setting is read
void SetSettingsLocation(bool runFromRoot, const std::string& programFolder);
bool RunFromRoot();

// For a test: the settings live there for the life of this object, and then where they lived
// before, so that no later test writes into this test's (by then removed) folder.
class SettingsLocationForTest {
public:
    SettingsLocationForTest(bool runFromRoot, const std::string& programFolder);
    ~SettingsLocationForTest();
    SettingsLocationForTest(const SettingsLocationForTest&) = delete;
    SettingsLocationForTest& operator=(const SettingsLocationForTest&) = delete;

private:
    bool runFromRoot_;
    std::string programFolder_;
};

// ---- Settings
// The stored text, or `defaultValue` when it is missing, not a text or too long (254 characters
// are kept; longer values read back as the default). Section and key names match without regard
// to case.
std::string GetSetting(const std::string& section, const std::string& key, const std::string& defaultValue);
// Stores the clipped value; a failure only beeps. Within a SettingsBatch the value is kept in
// memory (GetSetting reads it at once) and written when the batch ends.
void PutSetting(const std::string& section, const std::string& key, const std::string& value);
// A machine-wide setting written at installation (section "Install"); only read, never from the
// portable file.
std::string GetMachineSetting(const std::string& section, const std::string& key, const std::string& defaultValue);

// ---- Settings written once per operation
// While a batch exists, PutSetting gathers its changes in memory and the settings file is written
// once, when the outermost batch ends: under the file's lock, the file as it is then (with what
// another instance wrote meanwhile) takes the gathered changes, and replaces the old one whole. An
// operation (a user action, a load, a save, a scoring run, the start-up) opens one; batches nest.
// Outside any batch every PutSetting writes at once.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};
// Writes the gathered changes now, even within a batch (before the program waits for the user, and
// at exit); a failed write beeps and the changes are dropped, as a failed PutSetting's are.
void FlushSettings();

// ---- Places and names
// The user's documents folder (the program folder under /stick); empty when there is none.
std::string DocumentsFolder();
// The name the user logged in with; "Unknown" (translated) when it cannot be found.
std::string UserName();

// ---- Secrets kept in the settings (FTP and mail server user names and passwords)
// A reversible scramble: two characters per byte, with a ten-character key taken from the setting
// "Options"/"ScrambleKey" (its default is the program's own key, so values stored before still read).
std::string ScrambleText(const std::string& text);
std::string UnscrambleText(const std::string& text);

// ---- Seams wired at start-up
// The beep of a failed write: the system's default beep unless replaced (nullptr puts it back).
void SetSettingsBeep(std::function<void()> beep);

} // namespace km::services
