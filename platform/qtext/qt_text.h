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
// value), so any byte string survives the round trip; the one exception is a file name's carried
// bytes (the mark and a byte of the upper half, platform/files/codepage.h), which show as the
// characters they make together (a byte that makes none as U+FFFD, as Qt shows such a name). A
// character that Windows-1252 lacks becomes one "?" (a character outside the Basic Multilingual
// Plane too, and a lone surrogate); the text is composed (Unicode NFC) first, so "e" + U+0301
// gives "é".
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

// The program's text of a file name that Qt gives (a file dialog's choice): the system's bytes of
// it, held as platform/files/codepage.h's NameFromSystem holds them. Qt shows a byte that makes no
// character as U+FFFD and cannot give the byte back; such a part of the name is looked up in its
// folder, and the one entry there that Qt shows so gives its bytes.
std::string NameFromQString(const QString& name);

} // namespace platform::qtext
