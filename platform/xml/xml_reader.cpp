#include "platform/xml/xml_reader.h"

#include <QString>
#include <QXmlStreamReader>

#include "platform/files/whole_file.h"
#include "platform/qtext/qt_text.h"
#include "platform/xml/attribute_count.h"

namespace platform::xml {

struct XmlReader::State {
    QString document; // the whole file, decoded as UTF-8
    QXmlStreamReader reader;
    bool open = false;
    bool ended = false;
    bool unreadable = false; // it ended on a refused declaration or a malformed document
    bool emptyElement = false;
    bool skipEnd = false; // the end of a self-closing element is not a node of its own
    QXmlStreamAttributes attributes;
    int handedOut = 0;
    qint64 pulsedAt = 0; // the character offset of the last pulse
};

XmlReader::XmlReader() : state_(std::make_unique<State>()) {}
XmlReader::~XmlReader() = default;

bool XmlReader::open(const std::string& fileName)
{
    close();
    // Read through the file layer, which opens the very file the name's system bytes name.
    std::string bytes;
    if (const files::FileError error = files::ReadWholeFile(fileName, bytes); error.failed()) {
        error_ = "Cannot open the file (" + error.reason() + ")\nFile = " + fileName;
        return false;
    }
    start(bytes);
    return true;
}

void XmlReader::openText(std::string_view bytes)
{
    close();
    start(bytes);
}

void XmlReader::start(std::string_view bytes)
{
    State& s = *state_;
    s.open = true;
    error_.clear();
    eventNumber = 0;
    if (MostAttributesOfAnElement(bytes) > kMostAttributes) {
        s.ended = true;
        s.unreadable = true;
        return;
    }
    // Decoded here, so that the declaration's encoding is never followed.
    s.document = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    s.reader.addData(s.document);
}

namespace {

// Whether the start tag that the reader has just passed ended with "/>".
bool SelfClosing(const QString& document, qint64 offset)
{
    qint64 at = offset - 1;
    if (at < 1 || at >= document.size() || document.at(at) != u'>') {
        return false;
    }
    return document.at(at - 1) == u'/';
}

} // namespace

int XmlReader::readNode()
{
    State& s = *state_;
    if (!s.open || s.ended) {
        return kNoNode;
    }
    s.emptyElement = false;
    s.attributes.clear();
    s.handedOut = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = s.reader.readNext();
        if (pulse_ && s.reader.characterOffset() - s.pulsedAt >= kCharactersBetweenPulses) {
            s.pulsedAt = s.reader.characterOffset();
            pulse_();
            if (state_.get() != &s) {
                return kNoNode; // the pulse closed or reopened the reader
            }
        }
        switch (token) {
        case QXmlStreamReader::StartDocument:
            if (s.reader.documentVersion().isEmpty()) {
                continue;
            }
            return kXmlDeclaration;
        case QXmlStreamReader::StartElement:
            s.emptyElement = SelfClosing(s.document, s.reader.characterOffset());
            s.skipEnd = s.emptyElement;
            s.attributes = s.reader.attributes();
            return kElement;
        case QXmlStreamReader::EndElement:
            if (s.skipEnd) {
                s.skipEnd = false;
                continue;
            }
            return kEndElement;
        case QXmlStreamReader::Characters:
            if (s.reader.isWhitespace()) {
                return kWhitespace;
            }
            return s.reader.isCDATA() ? kCData : kText;
        case QXmlStreamReader::Comment:
            return kComment;
        case QXmlStreamReader::ProcessingInstruction:
            return kProcessingInstruction;
        case QXmlStreamReader::EntityReference:
            continue;
        default: // the end, a document type declaration (refused) or a malformed document
            s.ended = true;
            s.unreadable = s.reader.tokenType() != QXmlStreamReader::EndDocument;
            return kNoNode;
        }
    }
}

bool XmlReader::unreadable() const
{
    return state_->unreadable;
}

bool XmlReader::isEmptyElement() const
{
    return state_->emptyElement;
}

std::string XmlReader::localName()
{
    state_->handedOut = 0;
    return qtext::FromQString(state_->reader.name().toString());
}

int XmlReader::attributeCount() const
{
    return static_cast<int>(state_->attributes.size());
}

std::optional<XmlAttribute> XmlReader::nextAttribute()
{
    State& s = *state_;
    if (s.handedOut >= s.attributes.size()) {
        return std::nullopt;
    }
    const QXmlStreamAttribute& a = s.attributes.at(s.handedOut++);
    return XmlAttribute{qtext::FromQString(a.name().toString()), qtext::FromQString(a.value().toString())};
}

std::string XmlReader::nextAttributeText()
{
    const auto a = nextAttribute();
    return a ? a->name + "|" + a->value : std::string();
}

std::string XmlReader::text() const
{
    return qtext::FromQString(state_->reader.text().toString());
}

void XmlReader::close()
{
    state_ = std::make_unique<State>();
}

} // namespace platform::xml
