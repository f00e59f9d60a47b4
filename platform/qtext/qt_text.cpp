#include "platform/qtext/qt_text.h"

#include "platform/files/codepage.h"

#include <dirent.h>

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::qtext {

QString ToQString(std::string_view cp1252)
{
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (const char c : cp1252) {
        out.append(QChar(static_cast<char16_t>(files::CodePointOfByte(static_cast<unsigned char>(c)))));
    }
    return out;
}

QString NameToQString(std::string_view name)
{
    QString out;
    out.reserve(static_cast<qsizetype>(name.size()));
    for (std::size_t i = 0; i < name.size();) {
        std::string carried;
        while (i + 1 < name.size() && name[i] == files::kNameByteMark &&
               static_cast<unsigned char>(name[i + 1]) >= 0x80) {
            carried += name[i + 1];
            i += 2;
        }
        if (!carried.empty()) {
            out.append(QString::fromUtf8(carried.data(), static_cast<qsizetype>(carried.size())));
        } else {
            out.append(ToQString(name.substr(i, 1)));
            ++i;
        }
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

std::string FromTypedQString(const QString& text)
{
    QString kept = text;
    kept.removeIf([](QChar c) { return c.unicode() >= 0x7F && c.unicode() <= 0x9F; });
    return FromQString(kept);
}

namespace {

// The system's bytes of the entry of `folder` that Qt shows as `shown`: the one entry whose bytes Qt
// shows so, else what Qt would make of `shown`.
std::string EntryBytes(const std::string& folder, const QString& shown)
{
    const QByteArray encoded = QFile::encodeName(shown);
    std::string found(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    if (!shown.contains(QChar::ReplacementCharacter)) {
        return found;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return found;
    }
    int matches = 0;
    std::string match;
    while (const dirent* entry = ::readdir(dir)) {
        if (QFile::decodeName(entry->d_name) == shown) {
            ++matches;
            match = entry->d_name;
        }
    }
    ::closedir(dir);
    return matches == 1 ? match : found;
}

} // namespace

std::string NameFromQString(const QString& name)
{
    std::string bytes;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            bytes += '/';
        }
        bytes += EntryBytes(i == 0 ? std::string() : bytes, parts[i]);
    }
    return files::NameFromSystem(bytes);
}

} // namespace platform::qtext
