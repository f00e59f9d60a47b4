#pragma once

// Checks of the documents the program writes for other systems: the bytes against a reviewed
// golden file under tests/fixtures/ (KM_UPDATE_GOLDEN=1 writes it anew after a reviewed change),
// and an XML document parsed by libxml2's xmllint (Debian's libxml2-utils; the parse is skipped
// where it is not installed) with its declared encoding matching its bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files/codepage.h"
#include "tests/support/fixtures.h"
#include "tools/headless/golden.h"

namespace km::test {

inline void ExpectGoldenFile(const std::string& bytes, const std::string& relative)
{
    const GoldenCompare compare = CompareWithGolden(bytes, FixturePath(relative));
    EXPECT_TRUE(compare.same()) << compare.report;
}

// The encoding an XML declaration names, lower case; blank when the document has no declaration
// (which XML reads as UTF-8).
inline std::string DeclaredEncoding(const std::string& bytes)
{
    const auto end = bytes.find("?>");
    if (bytes.rfind("<?xml", 0) != 0 || end == std::string::npos) {
        return {};
    }
    const std::string declaration = bytes.substr(0, end);
    const auto at = declaration.find("encoding=\"");
    if (at == std::string::npos) {
        return {};
    }
    std::string name = declaration.substr(at + 10, declaration.find('"', at + 10) - at - 10);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// The document's bytes read as the encoding it declares: UTF-8 must be valid UTF-8; ISO-8859-1
// must hold none of the C1 control bytes 0x80-0x9F, which would be Windows-1252 characters
// (typographic quotes, the euro sign) read as something else.
inline void ExpectEncodingMatchesBytes(const std::string& bytes)
{
    const std::string encoding = DeclaredEncoding(bytes);
    if (encoding.empty() || encoding == "utf-8") {
        EXPECT_TRUE(platform::files::IsValidUtf8(bytes)) << "declared UTF-8, bytes are not";
        return;
    }
    ASSERT_EQ(encoding, "iso-8859-1") << "an encoding these checks do not know";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte >= 0x80 && byte <= 0x9F) << "byte " << static_cast<int>(byte) << " in an ISO-8859-1 document";
    }
}

inline bool XmllintInstalled()
{
    return std::filesystem::exists("/usr/bin/xmllint");
}

// xmllint reads the file without complaint (skipped without xmllint), and its encoding matches.
inline void ExpectWellFormedXml(const std::string& path)
{
    ExpectEncodingMatchesBytes(ReadBytes(path));
    if (!XmllintInstalled()) {
        return;
    }
    const std::string command = "/usr/bin/xmllint --noout '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << path << ": " << output;
    EXPECT_EQ(output, "") << path;
}

} // namespace km::test
