#pragma once

#include <string>
#include <string_view>

class QString;

namespace platform::qtext {

// The conversions between the program's Windows-1252 texts and Qt's strings, for the code that
// shows windows or talks to Qt. Only libraries that link Qt use this one; the rest of platform/
// converts through platform/files/codepage.h and never loads Qt.
//
// Every byte has a character (the five unassigned bytes stand for the C1 controls of the same
// value), so any byte string survives the round trip. A character that Windows-1252 lacks becomes
// one "?" (a character outside the Basic Multilingual Plane too, and a lone surrogate); the text is
// composed (Unicode NFC) first, so "e" + U+0301 gives "é".
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

} // namespace platform::qtext
