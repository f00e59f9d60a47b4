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

// ---- Settings
// The stored text, or `defaultValue` when it is missing, not a text or too long (254 characters
// are kept; longer values read back as the default). Section and key names match without regard
// to case.
std::string GetSetting(const std::string& section, const std::string& key, const std::string& defaultValue);
// Stores the clipped value; a failure only beeps.
void PutSetting(const std::string& section, const std::string& key, const std::string& value);
// A machine-wide setting written at installation (section "Install"); only read, never from the
// portable file.
std::string GetMachineSetting(const std::string& section, const std::string& key, const std::string& defaultValue);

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
