#pragma once

// KMHelper's one window: the event title, the fleet and race being worked on and the Next, Last and
// Update All buttons. It connects to the main program when it opens, runs the conversation from the
// start step it was given and closes when the conversation has finished (telling the main program
// that it has closed).

#include <string>

#include "helperlink/helper_link.h"

namespace kmhelper {

// Runs the dialog; the program's exit status.
int RunHelperDialog(const helperlink::HelperArguments& arguments, const std::string& programFolder);

} // namespace kmhelper
