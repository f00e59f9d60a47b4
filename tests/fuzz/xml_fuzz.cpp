// libFuzzer target for the XML reader and writer: any bytes must read without a crash, a hang or
// undefined behaviour, and the elements and attributes read, written again, must read back exactly as
// they were written.
#include <QCoreApplication>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files/run_files.h"
#include "platform/xml/xml_reader.h"
#include "platform/xml/xml_writer.h"

namespace {

namespace xml = platform::xml;

// One element start (with its attributes) or one element end, as read.
struct Node {
    bool start = false;
    std::string name;
    std::vector<xml::XmlAttribute> attributes;
    bool operator==(const Node& other) const
    {
        if (start != other.start || name != other.name || attributes.size() != other.attributes.size()) {
            return false;
        }
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            if (attributes[i].name != other.attributes[i].name || attributes[i].value != other.attributes[i].value) {
                return false;
            }
        }
        return true;
    }
};

// The writer's callers name elements and attributes with plain ASCII names.
bool PlainName(const std::string& name)
{
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
        return false;
    }
    for (const char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) {
            return false;
        }
    }
    return name.size() < 3 || (name.substr(0, 3) != "xml" && name.substr(0, 3) != "XML");
}

// The elements of the first root, an end for each self-closing one; elements with other names are
// left out with everything inside them.
std::vector<Node> ReadNodes(const std::string& file)
{
    std::vector<Node> nodes;
    xml::XmlReader reader;
    if (!reader.open(file)) {
        return nodes;
    }
    std::vector<bool> kept; // per open element
    int skipping = 0;
    for (;;) {
        const int type = reader.readNode();
        if (type == xml::kNoNode) {
            break;
        }
        if (type == xml::kElement) {
            const bool empty = reader.isEmptyElement();
            Node node{true, reader.localName(), {}};
            std::set<std::string> names;
            while (auto attribute = reader.nextAttribute()) {
                if (PlainName(attribute->name) && names.insert(attribute->name).second) {
                    node.attributes.push_back(std::move(*attribute));
                }
            }
            const bool keep = skipping == 0 && PlainName(node.name);
            if (!keep) {
                ++skipping;
            } else {
                nodes.push_back(node);
            }
            if (empty) {
                if (keep) {
                    nodes.push_back(Node{false, node.name, {}});
                } else {
                    --skipping;
                }
            } else {
                kept.push_back(keep);
            }
        } else if (type == xml::kEndElement && !kept.empty()) {
            if (kept.back()) {
                nodes.push_back(Node{false, reader.localName(), {}});
            } else {
                --skipping;
            }
            kept.pop_back();
        }
        if (kept.empty() && !nodes.empty()) {
            break; // the root has ended
        }
    }
    // What the writer's close() adds: the ends of the elements still open.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (*it) {
            nodes.push_back(Node{false, "", {}});
        }
    }
    return nodes;
}

void Write(const std::string& file, const std::vector<Node>& nodes)
{
    xml::XmlWriter writer;
    if (!writer.open(file)) {
        std::abort();
    }
    for (const Node& node : nodes) {
        if (node.start) {
            writer.writeStart(node.name);
            for (const auto& a : node.attributes) {
                writer.writeAttribute(a.name, a.value);
            }
        } else {
            writer.writeEnd();
        }
    }
    if (!writer.close()) {
        std::abort();
    }
}

// Ends as the writer knows them: by position, not by name.
std::vector<Node> Unnamed(std::vector<Node> nodes)
{
    for (Node& node : nodes) {
        if (!node.start) {
            node.name.clear();
        }
    }
    return nodes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "xml_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    // The run's own private folder under $TMPDIR, removed with all it holds when the run ends.
    static const std::string folder = platform::files::RunFolder();
    if (folder.empty()) {
        std::abort();
    }
    const std::string input = folder + "/input.xml";
    const std::string written = folder + "/written.xml";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::vector<Node> read = Unnamed(ReadNodes(input));
    if (read.empty()) {
        return 0;
    }
    Write(written, read);
    if (Unnamed(ReadNodes(written)) != read) {
        std::fprintf(stderr, "what was written read back otherwise\n");
        std::abort();
    }
    return 0;
}
