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
// value), so any byte string survives the round trip: a text shows each of its bytes as a character
// of its own, so that a window gives back what it was given. A character that Windows-1252 lacks
// becomes one "?" (a character outside the Basic Multilingual Plane too, and a lone surrogate); the
// text is composed (Unicode NFC) first, so "e" + U+0301 gives "é".
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

// A text that a user typed or pasted: as FromQString, without DEL and the C1 controls (U+007F to
// U+009F), which no key types and no text of the program holds; a paste brings them from another
// program's text. (The controls below a space are taken out where the text is stored, by the series
// file's rule for its field.)
std::string FromTypedQString(const QString& text);

// A file name as the windows show it, and as Qt's calls that take a name are given it: its carried
// bytes (the mark and a byte of the upper half, platform/files/codepage.h) as the characters they
// make together (a byte that makes none as U+FFFD, as Qt shows such a name), every other byte as
// ToQString shows it. Only names are shown so: a text holding the mark before an accented letter
// (a byte 0x81 in a file) shows both.
QString NameToQString(std::string_view name);

// The program's text of a file name that Qt gives (a file dialog's choice): the system's bytes of
// it, held as platform/files/codepage.h's NameFromSystem holds them. Qt shows a byte that makes no
// character as U+FFFD and cannot give the byte back; such a part of the name is looked up in its
// folder, and the one entry there that Qt shows so gives its bytes.
std::string NameFromQString(const QString& name);

} // namespace platform::qtext
