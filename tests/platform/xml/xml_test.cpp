// The XML reader and writer on files in a test folder: node by node, attributes one at a time,
// encodings and declarations that are not followed, and a written document read back.
#include "platform/xml/xml_reader.h"
#include "platform/xml/xml_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/xml/attribute_count.h"
#include "tests/support/fixtures.h"
#include "tests/support/system_names.h"

namespace platform::xml {
namespace {

// Reads on to the next element named `name`; false when the document ends first, so that a test
// of a document read short fails rather than waiting for ever.
bool ReadOnTo(XmlReader& reader, const std::string& name)
{
    for (int node = reader.readNode(); node != kNoNode; node = reader.readNode()) {
        if (node == kElement && reader.localName() == name) {
            return true;
        }
    }
    return false;
}

// Every node of the document as "type:name" (elements and ends) or "type" (others).
std::vector<std::string> Nodes(XmlReader& reader)
{
    std::vector<std::string> nodes;
    while (const int type = reader.readNode()) {
        if (type == kElement || type == kEndElement) {
            nodes.push_back(std::to_string(type) + ":" + reader.localName() + (reader.isEmptyElement() ? "/" : ""));
        } else if (type != kWhitespace) {
            nodes.push_back(std::to_string(type));
        }
    }
    return nodes;
}

TEST(XmlReader, ReadsElementsEndsAndSelfClosingElementsAsOneNode)
{
    km::test::TempDir dir;
    km::test::WriteBytes(dir.file("a.xml"),
                         "<?xml version=\"1.0\"?>\n<Events><Event Id=\"7\"/><Note>hi</Note></Events>");
    XmlReader reader;
    ASSERT_TRUE(reader.open(dir.file("a.xml")));
    EXPECT_EQ(Nodes(reader),
              (std::vector<std::string>{"17", "1:Events", "1:Event/", "1:Note", "3", "15:Note", "15:Events"}));
    EXPECT_EQ(reader.readNode(), kNoNode); // and stays at the end
}

TEST(XmlReader, HandsOutAttributesOneAtATimeAndABarInAValueStaysInTheValue)
{
    km::test::TempDir dir;
    km::test::WriteBytes(dir.file("a.xml"), "<R><E/><P Name=\"a|b &amp; c\" Id=\"5\"/></R>");
    XmlReader reader;
    ASSERT_TRUE(reader.open(dir.file("a.xml")));
    ASSERT_EQ(reader.readNode(), kElement);
    reader.localName();
    ASSERT_EQ(reader.readNode(), kElement);
    EXPECT_EQ(reader.localName(), "E");
    EXPECT_EQ(reader.attributeCount(), 0);
    EXPECT_EQ(reader.nextAttributeText(), "");
    ASSERT_EQ(reader.readNode(), kElement);
    EXPECT_EQ(reader.localName(), "P");
    EXPECT_EQ(reader.attributeCount(), 2);
    const auto first = reader.nextAttribute();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, "Name");
    EXPECT_EQ(first->value, "a|b & c");
    EXPECT_EQ(reader.nextAttributeText(), "Id|5");
    EXPECT_EQ(reader.nextAttributeText(), "");
    EXPECT_EQ(reader.nextAttributeText(), "");
}

TEST(XmlReader, ReadsUtf8WhateverTheDeclarationSays)
{
    km::test::TempDir dir;
    km::test::WriteBytes(dir.file("a.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><P Name=\"Jos\xC3\xA9\"/>");
    XmlReader reader;
    ASSERT_TRUE(reader.open(dir.file("a.xml")));
    ASSERT_TRUE(ReadOnTo(reader, "P"));
    EXPECT_EQ(reader.nextAttributeText(), "Name|Jos\xE9"); // Windows-1252
}

TEST(XmlReader, ADocumentTypeDeclarationEndsTheDocumentAndNoEntityIsExpanded)
{
    km::test::TempDir dir;
    km::test::WriteBytes(dir.file("a.xml"), "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x \"boom\">]><r>&x;</r>");
    XmlReader reader;
    ASSERT_TRUE(reader.open(dir.file("a.xml")));
    EXPECT_EQ(Nodes(reader), (std::vector<std::string>{"17"}));
}

TEST(XmlReader, AMissingFileOrMalformedDocumentReadsAsNothing)
{
    km::test::TempDir dir;
    XmlReader missing;
    EXPECT_FALSE(missing.open(dir.file("none.xml")));
    EXPECT_NE(missing.error().find("File = " + dir.file("none.xml")), std::string::npos);
    EXPECT_EQ(missing.readNode(), kNoNode);
    km::test::WriteBytes(dir.file("bad.xml"), "<a><b></a>");
    XmlReader bad;
    ASSERT_TRUE(bad.open(dir.file("bad.xml")));
    EXPECT_EQ(Nodes(bad), (std::vector<std::string>{"1:a", "1:b"}));
}

// Reading that ends early tells a document the program cannot take from one that simply ended.
TEST(XmlReader, SaysWhetherTheDocumentEndedOrCouldNotBeRead)
{
    const struct {
        const char* document;
        bool unreadable;
    } cases[] = {
        {"<?xml version=\"1.0\"?><r><a/></r>", false},
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x \"boom\">]><r>&x;</r>", true},
        {"<a><b></a>", true},
        {"<r><a/>", true}, // cut short
        {"", true},
        {"Service unavailable", true},
    };
    km::test::TempDir dir;
    for (const auto& c : cases) {
        km::test::WriteBytes(dir.file("a.xml"), c.document);
        XmlReader reader;
        ASSERT_TRUE(reader.open(dir.file("a.xml")));
        EXPECT_FALSE(reader.unreadable()) << c.document; // nothing is known before reading
        (void)Nodes(reader);
        EXPECT_EQ(reader.unreadable(), c.unreadable) << c.document;
    }
}

// An element with `count` attributes, each with a name of its own.
std::string ElementWithAttributes(std::size_t count)
{
    std::string element = "<P";
    for (std::size_t i = 0; i < count; ++i) {
        element += " a" + std::to_string(i) + "=\"\"";
    }
    return element + "/>";
}

TEST(AttributeCount, CountsTheAttributesOfStartTagsOnlyWhateverTheValuesHold)
{
    const struct {
        const char* document;
        std::size_t most;
    } cases[] = {
        {"<r a=\"1\" b='2'><p c=\"3\"/></r>", 2},
        {"<r a = \"x=y\"\n b\n=\n'>=<'/>", 2}, // "=" and ">" inside values, blanks around "="
        {"<r><!-- <a b=\"1\" c=\"2\"> --><p a=\"1\"/></r>", 1},
        {"<r><![CDATA[<a b=\"1\" c=\"2\"> ]]></r>", 0},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", 0},
        {"<!DOCTYPE r [<!ENTITY e \"a=b=c\">]><r/>", 0},
        {"<r a=\"1\">text = more > text</r>", 1},
        {"", 0},
        {"Service unavailable", 0},
        {"<r a=\"1\" b=\"2", 2}, // cut short inside a start tag
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MostAttributesOfAnElement(c.document), c.most) << c.document;
    }
    EXPECT_EQ(MostAttributesOfAnElement("<r>" + ElementWithAttributes(300) + "</r>"), 300u);
}

// Qt's reader takes time that grows with the square of one element's attribute count; a document
// with an element of more than the few dozen any reply has is refused before it is parsed, from
// the open on, whether the element comes first or last.
TEST(XmlReader, ADocumentWithAnElementOfTooManyAttributesIsRefusedUnread)
{
    const struct {
        const char* what;
        std::size_t attributes;
        bool refused;
    } cases[] = {
        {"as many as are taken", kMostAttributes, false},
        {"one more", kMostAttributes + 1, true},
        {"200,000, some 2 MB", 200000, true},
    };
    km::test::TempDir dir;
    for (const auto& c : cases) {
        for (const bool last : {false, true}) {
            const std::string element = ElementWithAttributes(c.attributes);
            const std::string document =
                "<?xml version=\"1.0\"?><r><a/>" + (last ? "<b/>" + element : element + "<b/>") + "</r>";
            km::test::WriteBytes(dir.file("a.xml"), document);
            XmlReader fromFile;
            ASSERT_TRUE(fromFile.open(dir.file("a.xml"))) << c.what;
            XmlReader fromText;
            fromText.openText(document);
            for (XmlReader* reader : {&fromFile, &fromText}) {
                EXPECT_EQ(reader->unreadable(), c.refused) << c.what;
                if (c.refused) {
                    EXPECT_EQ(reader->readNode(), kNoNode) << c.what;
                } else {
                    EXPECT_EQ(Nodes(*reader).size(), 6u) << c.what;
                    EXPECT_FALSE(reader->unreadable()) << c.what;
                }
            }
        }
    }
}

// A long document is read with the caller hearing from the reader as it goes, every so many
// characters, so that a window can be drawn meanwhile.
TEST(XmlReader, TheCallerHearsFromTheReaderAsItReadsOnAndMayCloseIt)
{
    std::string document = "<r>";
    while (document.size() < 1000000) {
        document += "<Person IFPersonID=\"GBR12345\" FamilyName=\"SMITH\"/>\n";
    }
    document += "</r>";
    const long long steps = static_cast<long long>(document.size()) / kCharactersBetweenPulses;
    XmlReader reader;
    long long pulses = 0;
    reader.setPulse([&pulses] { ++pulses; });
    reader.openText(document); // the pulse outlasts the open
    long long nodes = 0;
    while (reader.readNode() != kNoNode) {
        ++nodes;
    }
    EXPECT_FALSE(reader.unreadable());
    EXPECT_GT(nodes, 30000);
    EXPECT_GE(pulses, steps - 1);
    EXPECT_LE(pulses, steps);

    // A pulse that closes the reader ends the reading there.
    reader.setPulse([&reader] { reader.close(); });
    reader.openText(document);
    nodes = 0;
    while (reader.readNode() != kNoNode) {
        ++nodes;
    }
    EXPECT_GT(nodes, 0);
    EXPECT_LT(nodes, 10000);
}

// Names as the system gives them (a dialog's choice), in folders of such names: the writer creates
// and the reader opens the very file whose bytes the name holds.
TEST(XmlFiles, EachSystemNameWritesAndReadsTheFileItNames)
{
    km::test::TempDir dir;
    for (const auto& name : km::test::SystemNames()) {
        SCOPED_TRACE(name.label);
        const std::string folder = dir.file(name.label) + "/" + name.bytes;
        std::filesystem::create_directories(folder);
        const std::string native = folder + "/" + name.bytes;
        const std::string programName = platform::files::NameFromSystem(native);
        XmlWriter writer;
        ASSERT_TRUE(writer.open(programName)) << writer.error();
        writer.writeStart("Root");
        writer.writeAttribute("Name", "Jos\xE9");
        writer.writeEnd();
        ASSERT_TRUE(writer.close()) << writer.error();
        std::vector<std::string> made;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            made.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(made, std::vector<std::string>{name.bytes});

        XmlReader reader;
        ASSERT_TRUE(reader.open(programName)) << reader.error();
        ASSERT_EQ(reader.readNode(), kXmlDeclaration);
        ASSERT_EQ(reader.readNode(), kElement);
        EXPECT_EQ(reader.localName(), "Root");
        EXPECT_EQ(reader.nextAttributeText(), "Name|Jos\xE9");
    }
}

TEST(XmlWriter, WritesTheSameDocumentIntoMemoryAsIntoAFile)
{
    const auto write = [](XmlWriter& writer) {
        writer.writeStart("Root");
        writer.writeStart("Person");
        writer.writeAttribute("Name", "Smith & \"Jos\xE9\"");
        writer.writeEnd();
        writer.writeEnd();
        return writer.close();
    };
    km::test::TempDir dir;
    XmlWriter file;
    ASSERT_TRUE(file.open(dir.file("out.xml")));
    ASSERT_TRUE(write(file));
    XmlWriter memory;
    memory.openInMemory();
    ASSERT_TRUE(write(memory));
    EXPECT_EQ(memory.document(), km::test::ReadBytes(dir.file("out.xml")));
    EXPECT_NE(memory.document().find("Jos\xC3\xA9"), std::string::npos);
}

// A document takes the file's place only once it is closed whole: one whose bytes cannot all be
// written (the disk fills), or that is dropped without close(), leaves the file as it was, with
// nothing of the document beside it.
TEST(XmlWriter, OnlyADocumentClosedWholeReplacesTheFile)
{
    struct Case {
        const char* what;
        bool diskFull;
    };
    const Case cases[] = {{"the disk fills", true}, {"never closed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::TempDir dir;
        const std::string before = "<?xml version=\"1.0\"?><Root>before</Root>\n";
        km::test::WriteBytes(dir.file("out.xml"), before);
        {
            std::optional<platform::files::ScopedWriteFault> full;
            if (c.diskFull) {
                full.emplace(10);
            }
            XmlWriter writer;
            ASSERT_TRUE(writer.open(dir.file("out.xml"))) << writer.error();
            writer.writeStart("Root");
            writer.writeAttribute("Text", std::string(100, 'x'));
            if (c.diskFull) {
                EXPECT_FALSE(writer.close());
                EXPECT_EQ(writer.error(),
                          "Cannot write the file (File System Error (No space left on device))\nFile = " +
                              dir.file("out.xml"));
            }
        }
        EXPECT_EQ(km::test::ReadBytes(dir.file("out.xml")), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

TEST(XmlWriter, NestsIndentsEscapesAndReadsBack)
{
    km::test::TempDir dir;
    XmlWriter writer;
    ASSERT_TRUE(writer.open(dir.file("out.xml")));
    writer.writeStart("Root");
    writer.writeAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    writer.writeAttribute("xsi:noNamespaceSchemaLocation", "s.xsd");
    writer.writeStart("Person");
    writer.writeAttribute("Name", "Smith & \"Jos\xE9\" <b>");
    writer.writeEnd();
    writer.writeEnd();
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(km::test::ReadBytes(dir.file("out.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"s.xsd\">\n"
              "  <Person Name=\"Smith &amp; &quot;Jos\xC3\xA9&quot; &lt;b&gt;\"/>\n"
              "</Root>\n");
    XmlReader reader;
    ASSERT_TRUE(reader.open(dir.file("out.xml")));
    ASSERT_TRUE(ReadOnTo(reader, "Person"));
    EXPECT_EQ(reader.nextAttributeText(), "Name|Smith & \"Jos\xE9\" <b>");
}

TEST(XmlWriter, TheLineFormKeepsTheTextsBytesFlushLeftWithTheFormsEnds)
{
    XmlWriter writer({XmlEncoding::Latin1, 0, " />", nullptr});
    writer.openInMemory();
    writer.writeStart("Root");
    writer.writeAttribute("Title", "O'Brien & Caf\xE9 \x80\nnext");
    writer.writeStart("Team");
    writer.writeAttribute("NOC", "FRA");
    writer.endStartTagWithBlank();
    writer.writeStart("Crew");
    writer.writeEnd();
    writer.writeEnd();
    writer.writeStart("Team");
    writer.endStartTagWithBlank();
    writer.writeEnd();
    ASSERT_TRUE(writer.close());
    const std::vector<std::string> lines{"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>",
                                         "<Root Title=\"O&#039;Brien &amp; Caf\xE9 &#8364;\nnext\">",
                                         "<Team NOC=\"FRA\" >",
                                         "<Crew />",
                                         "</Team>",
                                         "<Team >",
                                         "</Team>",
                                         "</Root>"};
    EXPECT_EQ(writer.lines(), lines); // a value's own line break stays inside its line
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    EXPECT_EQ(writer.document(), joined);
}

TEST(XmlWriter, LeavesOutWhatXmlCannotHoldAndStillWritesTheDocument)
{
    XmlWriter writer;
    writer.openInMemory();
    writer.writeStart("Root");
    writer.writeAttribute("Name", "a\x01"
                                  "b\tc\x81");
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(writer.document(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Name=\"ab&#9;c\xC2\x81\"/>\n");
}

TEST(XmlWriter, AValueCanBeEscapedByTheCallersOwnRule)
{
    XmlWriter writer({XmlEncoding::Latin1, 0, " />", [](std::string_view v) { return "[" + std::string(v) + "]"; }});
    writer.openInMemory();
    writer.writeStart("Root");
    writer.writeAttribute("A", "<x>");
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(writer.lines().back(), "<Root A=\"[<x>]\" />");
}

TEST(XmlWriter, AFileThatCannotBeCreatedIsAFailureAndWritesNothing)
{
    km::test::TempDir dir;
    XmlWriter writer;
    EXPECT_FALSE(writer.open(dir.file("no/such/folder/out.xml")));
    EXPECT_FALSE(writer.error().empty());
    writer.writeStart("Root");
    writer.writeEnd();
    EXPECT_FALSE(writer.close());
}

} // namespace
} // namespace platform::xml
