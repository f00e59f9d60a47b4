#pragma once

// A writer of one XML document, element by element, into a file or into memory. Every element
// stands on a line of its own; what else the document looks like is its form: UTF-8 with indented
// elements (the writer's usual form), or the bytes of the series' texts declared as ISO-8859-1 with
// every line flush left, as documents of the program's own line files are. Texts are Windows-1252;
// each value is escaped as the form says. A file is replaced as every output of the program replaces
// one (platform/files OutputFile): the document goes to a new file beside it, which close() renames
// over it, so that a document that could not be written, or was never closed, leaves the file as it
// was. A failure to create or write the file is reported by close(), so that a document that could
// not be written is never taken as saved.

#include "platform/files/file_io.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

enum class XmlEncoding {
    Utf8,   // declared "UTF-8", the texts converted to it
    Latin1, // declared "iso-8859-1", the texts' own bytes (their escaping leaves 0x80-0x9F out)
};

struct XmlForm {
    XmlEncoding encoding = XmlEncoding::Utf8;
    // Blanks before an element per level of nesting.
    int indent = 2;
    // What closes an element without content: "/>", or " />" with a blank before it.
    std::string_view emptyEnd = "/>";
    // How an attribute's value is written; nothing: the one XML escaper's rule for the encoding.
    std::string (*escape)(std::string_view value) = nullptr;
};

class XmlWriter {
public:
    explicit XmlWriter(XmlForm form = {});
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // Starts the document that replaces the file (its name a program text, as platform/files takes
    // it) and writes the declaration; false (error() says why) when the file cannot be created.
    // Nothing is written after a failed open.
    bool open(const std::string& fileName, platform::files::NamedBy by = platform::files::NamedBy::User);
    // Writes the document into memory instead, where document() and lines() give it once closed.
    void openInMemory();
    // The whole document, each line ended by a line feed (in the form's encoding).
    const std::string& document() const { return document_; }
    // The same line by line, without line ends (a value's own line breaks stay inside its line).
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& error() const { return error_; }

    // Names are written as given, a prefix included ("xsi:noNamespaceSchemaLocation"; "xmlns:xsi"
    // declares a namespace prefix).
    void writeStart(std::string_view name);
    void writeAttribute(std::string_view name, std::string_view value);
    // Ends the open start tag now as "<name ... >", with a blank before ">", where a document's form
    // asks for that on one element; the element then ends with its own end tag even when nothing
    // comes inside it.
    void endStartTagWithBlank();
    void writeEnd();
    // Ends every open element and, for a file, writes the document out and puts it in the file's
    // place; false when anything of it could not be written (the file then stays as it was).
    bool close();

private:
    void start();
    void closeStartTag(std::string_view end);
    void addLine(std::string line);

    struct State;
    std::unique_ptr<State> state_;
    XmlForm form_;
    std::string document_;
    std::vector<std::string> lines_;
    std::string error_;
};

} // namespace platform::xml
