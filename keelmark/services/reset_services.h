#pragma once

namespace km::services {

// Every state of the common services as a fresh process has it: the log book, the translations,
// the recent files, the option values, the message
// service, the busy pointer, the mail client, the template strings and the program's version text.
// What the wiring connects (the slots, the desktop) stays, as do the settings store's contents and
// the clocks and channels a test replaces (the test puts those back itself).
void ResetServices();

} // namespace km::services
