#include "platform/xml/xml_writer.h"

#include <QFile>
#include <QString>

#include "platform/files/codepage.h"
#include "platform/files/markup_text.h"
#include "platform/qtext/qt_text.h"

namespace platform::xml {

namespace pf = platform::files;

struct XmlWriter::State {
    QFile file;
    bool toFile = false;
    bool open = false;
    // The names of the open elements, outermost first.
    std::vector<std::string> elements;
    // The line of the element whose start tag is still open for attributes: nothing has been
    // written inside it yet.
    std::string pending;
    bool pendingOpen = false;
};

XmlWriter::XmlWriter(XmlForm form) : state_(std::make_unique<State>()), form_(form) {}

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
    s.toFile = true;
    start();
    return true;
}

void XmlWriter::openInMemory()
{
    state_->toFile = false;
    start();
}

void XmlWriter::start()
{
    State& s = *state_;
    s.open = true;
    s.elements.clear();
    s.pendingOpen = false;
    document_.clear();
    lines_.clear();
    error_.clear();
    addLine(form_.encoding == XmlEncoding::Utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                                : "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
}

void XmlWriter::addLine(std::string line)
{
    if (form_.encoding == XmlEncoding::Utf8) {
        line = pf::Cp1252ToUtf8(line);
    }
    document_ += line + "\n";
    lines_.push_back(std::move(line));
}

void XmlWriter::closeStartTag(std::string_view end)
{
    State& s = *state_;
    if (s.pendingOpen) {
        addLine(s.pending + std::string(end));
        s.pendingOpen = false;
    }
}

void XmlWriter::writeStart(std::string_view name)
{
    State& s = *state_;
    if (!s.open) {
        return;
    }
    closeStartTag(">");
    s.pending = std::string(static_cast<std::size_t>(form_.indent) * s.elements.size(), ' ') + "<" + std::string(name);
    s.pendingOpen = true;
    s.elements.emplace_back(name);
}

void XmlWriter::writeAttribute(std::string_view name, std::string_view value)
{
    State& s = *state_;
    if (!s.open || !s.pendingOpen) {
        return;
    }
    std::string escaped;
    if (form_.escape != nullptr) {
        escaped = form_.escape(value);
    } else {
        escaped = pf::EscapeXmlText(value, form_.encoding == XmlEncoding::Utf8 ? pf::XmlTextRule::Utf8Attribute
                                                                               : pf::XmlTextRule::Latin1Document);
    }
    s.pending += " " + std::string(name) + "=\"" + escaped + "\"";
}

void XmlWriter::endStartTagWithBlank()
{
    if (state_->open) {
        closeStartTag(" >");
    }
}

void XmlWriter::writeEnd()
{
    State& s = *state_;
    if (!s.open || s.elements.empty()) {
        return;
    }
    if (s.pendingOpen) {
        addLine(s.pending + std::string(form_.emptyEnd));
        s.pendingOpen = false;
    } else {
        addLine(std::string(static_cast<std::size_t>(form_.indent) * (s.elements.size() - 1), ' ') + "</" +
                s.elements.back() + ">");
    }
    s.elements.pop_back();
}

bool XmlWriter::close()
{
    State& s = *state_;
    if (!s.open) {
        return false;
    }
    while (!s.elements.empty()) {
        writeEnd();
    }
    s.open = false;
    if (!s.toFile) {
        return true;
    }
    const auto size = static_cast<qint64>(document_.size());
    const bool written = s.file.write(document_.data(), size) == size && s.file.flush();
    s.file.close();
    if (!written || s.file.error() != QFileDevice::NoError) {
        error_ = "Cannot write the file (" + qtext::FromQString(s.file.errorString()) + ")";
        return false;
    }
    return true;
}

} // namespace platform::xml
