#pragma once

// A writer of one indented XML file (or document in memory) in UTF-8 (declaration without "standalone"), element by
// element, every text escaped as XML requires. A failure to create or write the file is reported
// by close(), so that a document that could not be written is never taken as saved.

#include <memory>
#include <string>

class QIODevice;

namespace platform::xml {

class XmlWriter {
public:
    XmlWriter();
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // Creates or replaces the file and writes the declaration; false (error() says why) when the
    // file cannot be created. Nothing is written after a failed open.
    bool open(const std::string& fileName);
    // Writes the document into memory instead, where document() gives its bytes once closed.
    void openInMemory();
    const std::string& document() const { return document_; }
    const std::string& error() const { return error_; }

    // Texts are Windows-1252; prefix and namespace may be blank. An attribute with the prefix
    // "xmlns" declares the namespace prefix named by its local name.
    void writeStart(const std::string& prefix, const std::string& localName, const std::string& ns);
    void writeAttribute(const std::string& prefix, const std::string& localName, const std::string& ns,
                        const std::string& value);
    void writeEnd();
    // Ends every open element, writes the file out and closes it; false when anything of it could
    // not be written.
    bool close();

private:
    void start(QIODevice* device);

    struct State;
    std::unique_ptr<State> state_;
    std::string document_; // UTF-8, written in memory
    std::string error_;
};

} // namespace platform::xml
