/*
 * Saves a loaded series as XML and as JSON, then checks the written bytes, the texts read back by
 * Qt's own parsers, and what stays on disk when a save fails. Tests start from the fixture series
 * and change the shared records and queues before they save, since the document is built from that
 * shared state. XML goes through ReadXml into a map from element path to text, JSON through Json()
 * into a QJsonObject. Series texts are Windows-1252 bytes, so ReadXml and Text() turn Qt strings
 * back into such bytes for comparison.
 */
#include "keelmark/series_file/series_xml_json.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "platform/files/file_io.h"
#include "platform/qtext/qt_text.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

using km::series::SCRCODEQ;

// A text that every escape rule meets: markup characters, quotes, characters of Windows-1252 that
// ISO-8859-1 lacks (euro sign, dashes, typographic quotes) and letters it has.
const std::string kTricky = "<a & b> \"q\" 'x' \x80uro \x96 \x93quoted\x94 \xd6sterreich";

// The series is loaded anew for each test, so the handles and counts expected below (four
// competitors, twelve results) are those of the loaded file plus the test's own changes.
class SeriesDocuments : public SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    }
    // The lookup by handle must succeed before put, so that the notes go to the competitor found.
    // A failing ASSERT_TRUE ends this helper only, not the test that called it.
    void SetNotes(std::int32_t handle, const std::string& notes)
    {
        COMQ.clearRecord();
        COMQ.rec.HANDLE = handle;
        ASSERT_TRUE(COMQ.get(ComByHandle));
        COMQ.rec.NOTES = notes;
        COMQ.put();
    }
    std::string Xml() { return SaveBytes("series.xml", kModeXml); }
    QJsonObject Json()
    {
        const std::string bytes = SaveBytes("series.json", kModeJson);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &error);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so needs a void
        // function. After a parse error the document is null and an empty object is returned.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return doc.object();
    }
    static std::string Text(const QString& s) { return platform::qtext::FromQString(s); }
};

// Every element's text by its path ("keelmark-data/competitors/competitor[2]/compboat"), the
// handle attribute standing in for the element's number.
std::multimap<std::string, std::string> ReadXml(const std::string& bytes, std::string& error)
{
    // A multimap, because siblings without a handle share one path: both starts of race 7 land
    // under the same key, and count() tells how many there were.
    std::multimap<std::string, std::string> texts;
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    std::vector<std::string> path;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            std::string name = xml.name().toString().toStdString();
            if (xml.attributes().hasAttribute("handle")) {
                name += "[" + xml.attributes().value("handle").toString().toStdString() + "]";
            }
            path.push_back(name);
            // Text gathered before a child opens is dropped, so a leaf keeps just its own
            // characters, while an element with children gets only what follows the last of them.
            text.clear();
        } else if (xml.isCharacters()) {
            // The reader may deliver one element's text in several pieces, so they are joined.
            text += xml.text();
        } else if (xml.isEndElement()) {
            // The key is built before pop_back, while the closing element is still on the path. An
            // empty element is stored too, with an empty text, so a blank value differs from a
            // missing one.
            std::string key;
            for (const auto& p : path) {
                key += (key.empty() ? "" : "/") + p;
            }
            texts.emplace(key, platform::qtext::FromQString(text));
            path.pop_back();
            text.clear();
        }
    }
    // A parse error also makes atEnd() true, so broken input ends the loop with only the elements
    // closed so far. Callers therefore check the error before they look anything up.
    error = xml.hasError() ? xml.errorString().toStdString() : std::string();
    return texts;
}

TEST_F(SeriesDocuments, XmlIsWellFormedAndReadsBackToTheSeriesTexts)
{
    SetNotes(2, kTricky);
    const std::string bytes = Xml();
    // The declaration has 43 characters; the line end and the first character of the root element
    // make 46.
    EXPECT_EQ(bytes.substr(0, 46), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<");
    // Nothing but ISO-8859-1: the characters it lacks stand as references.
    EXPECT_EQ(bytes.find('\x80'), std::string::npos);
    // Byte 0x80 is the euro sign in Windows-1252 and U+20AC in Unicode, which is 8364 in decimal.
    EXPECT_NE(bytes.find("&#8364;uro"), std::string::npos);
    std::string error;
    const auto texts = ReadXml(bytes, error);
    ASSERT_EQ(error, "");
    const auto notes = texts.find("keelmark-data/competitors/competitor[2]/compnotes");
    ASSERT_NE(notes, texts.end());
    EXPECT_EQ(notes->second, kTricky);
    EXPECT_EQ(texts.find("keelmark-data/competitors/competitor[4]/comphelmname")->second, "Se\xe1n \xd3 Briain");
    EXPECT_EQ(texts.count("keelmark-data/races/race[7]/starts/racestart"), 2u);
    EXPECT_EQ(texts.find("keelmark-data/globals/sernotes")->second, "Protest time 30 minutes|Jury: \"J. Smith\"");
    EXPECT_EQ(texts.find("keelmark-data/header/generator")->second, "Keelmark");
    EXPECT_EQ(texts.count("keelmark-data/scoring-systems/scoring-system[1]/scoring-codes/scoring-code/code"), 3u);
    // Blank values are written too.
    EXPECT_EQ(texts.find("keelmark-data/competitors/competitor[3]/compboat")->second, "");
    EXPECT_EQ(texts.count("keelmark-data/results/result/rrset"), 12u);
}

// A document that cannot be written whole leaves the one it was to replace as it was, and nothing
// beside it: neither the copy kept while it is written nor the new file.
TEST_F(SeriesDocuments, AFailedDocumentLeavesTheOldOneAndNothingBeside)
{
    for (const int mode : {kModeXml, kModeJson}) {
        SCOPED_TRACE(mode);
        const std::string name = mode == kModeXml ? "series.xml" : "series.txt";
        // Half of this size becomes the write limit below, so it is measured on a document of the
        // same mode.
        const std::string before = SaveBytes(name, mode);
        SER.serevent = "Changed";
        long result = 0;
        {
            // The backup of the old document is a second name of it, which writes nothing; the new one
            // fails half-way.
            platform::files::ScopedWriteFault fault(before.size() / 2);
            result = SaveSeries(File(name), mode);
        }
        EXPECT_NE(result, 0);
        EXPECT_EQ(km::test::ReadBytes(File(name)), before);
        EXPECT_EQ(FolderContents(), std::vector<std::string>{name});
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].find(" When writing record "), std::string::npos) << messages()[0];
        // Both modes use one folder and one message list. Without this clean-up the second pass
        // would find two files and two messages where it expects one of each.
        ClearMessages();
        std::filesystem::remove(File(name));
    }
}

// Another program holds the folder past the wait: the document is refused, the message names the
// file it could not put in place, and nothing changes.
TEST_F(SeriesDocuments, AHeldFolderIsToldWithTheFileItKept)
{
    const std::string name = File("series.xml");
    // A flock lock belongs to the open file description, so this separate handle on the folder
    // blocks the save although both are in one process. LOCK_NB makes the test fail at once, not
    // hang, if the lock cannot be had.
    const int holder = ::open(std::filesystem::path(name).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // The first pass has no document to replace and must leave the folder empty; the second has
    // one and must leave its bytes alone.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        if (existing) {
            km::test::WriteBytes(name, "<old/>");
        }
        EXPECT_EQ(SaveSeries(name, kModeXml), platform::files::kSharingViolation);
        EXPECT_EQ(existing ? km::test::ReadBytes(name) : std::string(), existing ? "<old/>" : "");
        EXPECT_EQ(FolderContents(), existing ? std::vector<std::string>{"series.xml"} : std::vector<std::string>{});
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], "Sharing Violation (another program holds its folder) " + name);
        ClearMessages();
    }
    ::close(holder);
}

TEST_F(SeriesDocuments, XmlValuesAreCutBeforeTheyAreEscaped)
{
    // Each ampersand takes at least five characters once escaped, so the value grows to 5000 or
    // more. A cut to the field's length made after escaping would lose part of the text or split a
    // reference; all 1000 must come back.
    SER.sernotes = std::string(1000, '&');
    const std::string bytes = Xml();
    std::string error;
    const auto texts = ReadXml(bytes, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(texts.find("keelmark-data/globals/sernotes")->second, std::string(1000, '&'));
}

TEST_F(SeriesDocuments, JsonIsUtf8AndReadsBackToTheSeriesTexts)
{
    // Backslashes are added because JSON, unlike XML, has to escape them.
    SetNotes(2, kTricky + "\\ back\\slash");
    const QJsonObject doc = Json();
    const QJsonObject competitors = doc["competitors"].toObject();
    EXPECT_EQ(competitors.size(), 4);
    EXPECT_EQ(Text(competitors["2"].toObject()["compnotes"].toString()), kTricky + "\\ back\\slash");
    // Compared with UTF-8 literals directly, without Text(), so the encoding is checked apart from
    // the conversion back to series bytes.
    EXPECT_EQ(competitors["4"].toObject()["compboat"].toString(), QString::fromUtf8("Caf\xc3\xa9 Ol\xc3\xa9"));
    EXPECT_EQ(doc["header"].toObject()["generator"].toString(), "keelmark");
    const QJsonObject result = doc["results"].toObject()["1"].toObject();
    // toString() gives an empty string for a JSON number, so these lines also prove that handles
    // are written as strings.
    EXPECT_EQ(result["comHandle"].toString(), "2");
    EXPECT_EQ(result["racHandle"].toString(), "6");
    EXPECT_EQ(result.size(), 21);
    EXPECT_EQ(doc["globals"].toObject().size(), 106);
    // Two queues feed this one object, so the sum is reached only if no key of one is also used by
    // the other.
    EXPECT_EQ(doc["columns"].toObject().size(), COLQ.records() + KOLQ.records());
}

// QJsonObject keeps one value per key, so a repeated key in the file would show up here as a size
// that is too small.
TEST_F(SeriesDocuments, JsonObjectsNeverHoldAKeyTwice)
{
    // Two codes of one name in a system and two starts of one race: each is a member of its own.
    SCRCODEQ.clearRecord();
    SCRCODEQ.rec.CODE = "DNF";
    SCRCODEQ.rec.METHOD = "Second";
    // The handle puts the code in scoring system 1, whose three codes become four.
    SCRCODEQ.rec.HANDLE = 1;
    km::series::AddCodeInKeyOrder(SCRCODEQ);
    const QJsonObject doc = Json();
    const QJsonObject codes = doc["scoring-systems"].toObject()["1"].toObject()["scoring-codes"].toObject();
    EXPECT_EQ(codes.size(), 4);
    const QJsonObject starts = doc["races"].toObject()["7"].toObject()["starts"].toObject();
    ASSERT_EQ(starts.size(), 2);
    // A start's key is its number within the race, and its value is one string of fields parted by
    // bars. Empty fields keep their bar, so every field stays at its position.
    EXPECT_EQ(Text(starts["1"].toString()), "|18:35:00|Finish time|Start 1||||0||0|0||||1");
    EXPECT_EQ(Text(starts["2"].toString()), "|18:40:00|Place|Start 2||||0||0|0||||0.5");
}

TEST_F(SeriesDocuments, ExcludedCompetitorsLeaveTheXmlWhenHiddenButNotTheJson)
{
    COMQ.clearRecord();
    COMQ.rec.HANDLE = 3;
    ASSERT_TRUE(COMQ.get(ComByHandle));
    COMQ.rec.EXCLUDE = 1;
    COMQ.put();
    // The competitor's own mark and this series setting are both set before saving; the XML leaves
    // the competitor out, while the JSON keeps it.
    SER.serhideexcluded = 1;
    std::string error;
    const auto texts = ReadXml(Xml(), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(texts.count("keelmark-data/competitors/competitor[3]/compsailno"), 0u);
    // Another competitor is looked up as well, so a wrong path could not make the zero above pass.
    EXPECT_EQ(texts.count("keelmark-data/competitors/competitor[2]/compsailno"), 1u);
    // Its results stay.
    EXPECT_EQ(texts.count("keelmark-data/results/result/rrset"), 12u);
    EXPECT_TRUE(Json()["competitors"].toObject().contains("3"));
}

TEST_F(SeriesDocuments, EmptySectionsOpenAndCloseAtOnce)
{
    SERPRIZEQ.free();
    const std::string xml = Xml();
    EXPECT_NE(xml.find("<prizes>\r\n</prizes>\r\n"), std::string::npos);
    const std::string json = SaveBytes("series.json", kModeJson);
    EXPECT_NE(json.find("\"prizes\" : {\r\n},\r\n"), std::string::npos);
    // The last section closes without a comma, and the brace after it closes the document.
    EXPECT_EQ(json.substr(json.size() - 6), "}\r\n}\r\n");
}

TEST_F(SeriesDocuments, EscapesOfOneText)
{
    // Quote, backslash and line end get their short escapes; the control character 1 has none and
    // becomes a four-digit one.
    EXPECT_EQ(JsonText("say \"hi\"\\\r\n\x01"), "say \\\"hi\\\"\\\\\\r\\n\\u0001");
    // Windows-1252 bytes come out as UTF-8: E9 becomes C3 A9, and 80 becomes E2 82 AC.
    EXPECT_EQ(JsonText("\xe9\x80"), "\xc3\xa9\xe2\x82\xac");
}

} // namespace
} // namespace km::series::test
