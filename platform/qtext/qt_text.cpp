#include "platform/qtext/qt_text.h"

#include "platform/files/codepage.h"

#include <QList>
#include <QString>

namespace platform::qtext {

QString ToQString(std::string_view cp1252)
{
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (const char ch : cp1252) {
        out.append(QChar(static_cast<char16_t>(files::CodePointOfByte(static_cast<unsigned char>(ch)))));
    }
    return out;
}

std::string FromQString(const QString& text)
{
    // toUcs4 joins surrogate pairs into one character (and turns a lone half into U+FFFD), so a
    // character outside the Basic Multilingual Plane gives one "?", not two.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(static_cast<std::size_t>(composed.size()));
    for (const char32_t cp : composed.toUcs4()) {
        out += files::ByteOfCodePoint(cp);
    }
    return out;
}

} // namespace platform::qtext
