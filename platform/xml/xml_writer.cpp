#include "platform/xml/xml_writer.h"

#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/files/markup_text.h"

namespace platform::xml {

namespace pf = platform::files;

struct XmlWriter::State {
    // The new file that replaces the one named at open() once the document is closed whole.
    pf::OutputFile file;
    std::string fileName; // as open() was given it, for the messages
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

// A document never closed is dropped: its new file goes, and the file at its name stays as it was.
XmlWriter::~XmlWriter() = default;

bool XmlWriter::open(const std::string& fileName, pf::NamedBy by)
{
    State& s = *state_;
    s.open = false;
    s.toFile = false;
    s.fileName = fileName;
    // A document opened before and never closed is dropped with its new file.
    if (const pf::FileError error = s.file.create(fileName, by); error.failed()) {
        error_ = "Cannot create the file (" + error.reason() + ")\nFile = " + fileName;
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
    s.toFile = false;
    pf::FileError error = s.file.write(document_);
    if (!error.failed()) {
        error = s.file.commit();
    }
    if (error.failed()) {
        s.file.abandon();
        error_ = "Cannot write the file (" + error.reason() + ")\nFile = " + s.fileName;
        return false;
    }
    return true;
}

} // namespace platform::xml
