#pragma once

#include <string>

namespace km::services {

// "Your Keelmark registry values" (WinUserRegDump): every section and value of the settings store in
// use (the portable "keelmark.ini" under /stick, else the user's settings tree) as a tree, for
// solving problems. Single values can be edited; OK writes the edited ones, Cancel drops them.
// Passwords are shown masked and cannot be edited here (the Global options window sets them).
void UserRegDump();

// True for the names of settings that hold a secret ("FtpPass", "SmtpPass", ...): they are never
// shown in the clear.
bool IsSecretSetting(const std::string& name);

} // namespace km::services
