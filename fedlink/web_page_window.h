#pragma once

// Fedlink shows the federation's web pages (an event's page, a division's results, a sailor's
// biography, the contact page for events) in a window of its own. At most one such window is open:
// later addresses load into it, and after the user has closed it the next address opens a new one.

#include <string>

#include "platform/web/web_window.h"

namespace fedlink {

// Shows `address` in the web window, opening it when it is not open; an open window is not brought
// to the front. Only web addresses (http and https) are shown: any other is refused with a message.
// An address longer than 2083 characters is cut to its first 2083.
void DISPLAYW(const std::string& address);

// Opens the web window ("Web", 800 x 600, an empty page) and keeps it as the one web window.
platform::web::WebWindow& WEBFORM_SHOW();

// The web window while it is open, else nullptr.
platform::web::WebWindow* WebPageWindow();

// Takes the web window down (the program's end: the browser must go before the application does).
void CloseWebPageWindow();

} // namespace fedlink
