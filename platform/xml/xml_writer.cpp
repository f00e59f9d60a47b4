#include "platform/xml/xml_writer.h"

#include <QBuffer>
#include <QFile>
#include <QString>
#include <QXmlStreamWriter>

#include "platform/qtext/qt_text.h"

namespace platform::xml {

struct XmlWriter::State {
    QFile file;
    QBuffer memory;
    QIODevice* device = nullptr;
    QXmlStreamWriter writer;
    bool open = false;
    int depth = 0;
};

XmlWriter::XmlWriter() : state_(std::make_unique<State>()) {}

XmlWriter::~XmlWriter()
{
    (void)close();
}

bool XmlWriter::open(const std::string& fileName)
{
    State& s = *state_;
    s.file.setFileName(QString::fromStdString(fileName));
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = "Cannot create the file (" + qtext::FromQString(s.file.errorString()) + ")\nFile = " + fileName;
        return false;
    }
    start(&s.file);
    return true;
}

void XmlWriter::openInMemory()
{
    State& s = *state_;
    s.memory.setData(QByteArray());
    s.memory.open(QIODevice::WriteOnly);
    document_.clear();
    start(&s.memory);
}

void XmlWriter::start(QIODevice* device)
{
    State& s = *state_;
    s.device = device;
    s.writer.setDevice(device);
    s.writer.setAutoFormatting(true);
    s.writer.setAutoFormattingIndent(2);
    s.writer.writeStartDocument();
    s.open = true;
    error_.clear();
}

void XmlWriter::writeStart(const std::string& prefix, const std::string& localName, const std::string& ns)
{
    State& s = *state_;
    if (!s.open) {
        return;
    }
    if (!ns.empty()) {
        s.writer.writeStartElement(qtext::ToQString(ns), qtext::ToQString(localName));
    } else if (!prefix.empty()) {
        s.writer.writeStartElement(qtext::ToQString(prefix + ":" + localName));
    } else {
        s.writer.writeStartElement(qtext::ToQString(localName));
    }
    ++s.depth;
}

void XmlWriter::writeAttribute(const std::string& prefix, const std::string& localName, const std::string& ns,
                               const std::string& value)
{
    State& s = *state_;
    if (!s.open) {
        return;
    }
    if (prefix == "xmlns") {
        s.writer.writeNamespace(qtext::ToQString(value), qtext::ToQString(localName));
    } else if (!ns.empty()) {
        s.writer.writeAttribute(qtext::ToQString(ns), qtext::ToQString(localName), qtext::ToQString(value));
    } else if (!prefix.empty()) {
        s.writer.writeAttribute(qtext::ToQString(prefix + ":" + localName), qtext::ToQString(value));
    } else {
        s.writer.writeAttribute(qtext::ToQString(localName), qtext::ToQString(value));
    }
}

void XmlWriter::writeEnd()
{
    State& s = *state_;
    if (!s.open || s.depth == 0) {
        return;
    }
    s.writer.writeEndElement();
    --s.depth;
}

bool XmlWriter::close()
{
    State& s = *state_;
    if (!s.open) {
        return false;
    }
    s.writer.writeEndDocument();
    s.open = false;
    if (s.device == &s.memory) {
        s.memory.close();
        document_ = s.memory.data().toStdString();
        return !s.writer.hasError();
    }
    const bool written = !s.writer.hasError() && s.file.error() == QFileDevice::NoError && s.file.flush();
    s.file.close();
    if (!written && error_.empty()) {
        error_ = "Cannot write the file (" + qtext::FromQString(s.file.errorString()) + ")";
    }
    return written && s.file.error() == QFileDevice::NoError;
}

} // namespace platform::xml
