#include "platform/xml/xml_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "platform/files/markup_text.h"

namespace platform::xml {

namespace pf = platform::files;

namespace {

// Writes every byte; the system's error when it cannot.
files::FileError WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return files::ErrorOfErrno(written < 0 ? errno : ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

} // namespace

struct XmlWriter::State {
    int fd = -1; // the file being written, opened on the name's system bytes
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
    if (s.fd >= 0) {
        ::close(s.fd); // a document opened before and never closed is dropped
    }
    s.open = false;
    // The file is created or overwritten in place, as the document's callers expect; its name is a
    // program text, whose system bytes name the file (a name the user chose holds accents).
    const std::string native = files::ToNativePath(fileName).string();
    s.fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (s.fd < 0) {
        error_ =
            "Cannot create the file (" + files::detail::ErrorOfOpen(errno, native).reason() + ")\nFile = " + fileName;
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
    files::FileError error = WriteAll(s.fd, document_);
    if (::close(s.fd) != 0 && !error.failed()) {
        error = files::ErrorOfErrno(errno);
    }
    s.fd = -1;
    s.toFile = false;
    if (error.failed()) {
        error_ = "Cannot write the file (" + error.reason() + ")";
        return false;
    }
    return true;
}

} // namespace platform::xml
