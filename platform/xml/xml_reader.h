#pragma once

// A forward-only reader of one XML file, node by node, with the attributes of an element handed out
// one at a time. The file is read as UTF-8 whatever its declaration says, and a document type
// declaration is refused: the document reads as ending there, so no entity of the file's own
// making is ever expanded. So is a document with an element of more than kMostAttributes
// attributes: it reads as ending at once, before it is parsed.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class QString;

namespace platform::xml {

// The kinds of node, numbered as the program's callers compare them.
enum NodeType : int {
    kNoNode = 0, // the end of the document, a refused declaration or a read that failed
    kElement = 1,
    kText = 3,
    kCData = 4,
    kProcessingInstruction = 7,
    kComment = 8,
    kWhitespace = 13,
    kEndElement = 15,
    kXmlDeclaration = 17,
};

// No document the program reads has an element with more than a few dozen attributes. Qt's reader
// takes time that grows with the square of one element's attribute count (minutes for a couple of
// megabytes of them), so a document with more on one element is refused unread.
inline constexpr std::size_t kMostAttributes = 100;

// While a document is read, the caller hears from the reader each time it has read on by this many
// characters, so that a window waiting on a long reading can be drawn meanwhile.
inline constexpr long long kCharactersBetweenPulses = 64 * 1024;

struct XmlAttribute {
    std::string name;  // local name, Windows-1252
    std::string value; // Windows-1252
};

class XmlReader {
public:
    XmlReader();
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Opens the file (its name a program text, as platform/files takes it); false (with error()
    // saying why) when it cannot be read. A reader without a document reports kNoNode at once.
    bool open(const std::string& fileName);
    // Reads a document held in memory (its bytes, read as UTF-8 as a file's are).
    void openText(std::string_view bytes);
    const std::string& error() const { return error_; }

    // Reads the next node. An element written as one self-closing tag is one kElement node with
    // isEmptyElement() true and no kEndElement of its own.
    int readNode();
    // True once reading has ended on a document type declaration or on a document that is not
    // well-formed XML (a cut or empty reply too), rather than at the document's end; from the open
    // on for a document refused for an element's attributes.
    bool unreadable() const;
    bool isEmptyElement() const;
    // The current node's local name; makes the element's first attribute the next to hand out.
    std::string localName();
    int attributeCount() const;
    // The next attribute of the current element, nothing once all have been handed out.
    std::optional<XmlAttribute> nextAttribute();
    // The same as one text, its name, "|" and its value; blank once all have been handed out. The
    // name never holds a "|", so a caller splits at the first one.
    std::string nextAttributeText();
    // The text of the current text node.
    std::string text() const;

    void close();

    // Called on the reader's thread every kCharactersBetweenPulses characters read; kept across
    // open() and close().
    void setPulse(std::function<void()> pulse) { pulse_ = std::move(pulse); }

    int eventNumber = 0; // a caller's number kept with the reader; 0 after a successful open

private:
    void start(std::string_view bytes);

    struct State;
    std::unique_ptr<State> state_;
    std::string error_;
    std::function<void()> pulse_;
};

} // namespace platform::xml
