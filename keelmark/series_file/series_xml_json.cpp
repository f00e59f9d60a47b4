/*
 * Writes a series as an XML or a JSON document through one emitter that serves both formats.
 * WriteSeriesDocument copies an existing target first, then runs header, WalkSeries and footer in
 * that order and commits the writer. Each step returns true to mean stop, so the || chain ends at
 * the first failure. XML lines go straight to the writer, while a JSON line is held back until the
 * next one shows whether it needs a comma. The key and value of a record come from the shared
 * BLWF, not from arguments.
 */
#include "keelmark/series_file/series_xml_json.h"

#include <set>
#include <vector>

#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_emitter.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/codepage.h"
#include "platform/files/file_system.h"
#include "platform/files/line_text.h"
#include "platform/files/markup_text.h"
#include "platform/pictures/pictures.h"

namespace km::series_file {

using namespace km::series;

namespace {

namespace sv = km::services;

// A value of the document: escaped so that a reader gives back the very text, line breaks included.
std::string XmlValue(std::string_view cp1252)
{
    return platform::files::EscapeXmlText(cp1252, platform::files::XmlTextRule::Latin1ReadBack);
}

// For JSON, open_ mirrors the nesting of the document, so each begin needs its end: a missing one
// would leave later members in the wrong object. XML keeps no such state and relies on the caller
// to pass matching tag names.
class DocumentEmitter : public detail::SeriesEmitter {
public:
    explicit DocumentEmitter(int mode) : json_(mode == kModeJson) {}

    bool structured() const override { return true; }

    // BLWF must hold the record before this is called. XML names the element after PROPERTY and
    // ignores jsonKey; JSON prefers jsonKey and falls back on PROPERTY when it is empty.
    bool record(std::string_view jsonKey) override
    {
        // The count grows with each line, section lines included, so the pointer is turned only
        // when a record starts at a multiple of 64.
        if ((count & 63) == 0) {
            sv::SpinBusyCursor(); // turns at most every 6 hundredths of a second anyway
        }
        if (json_) {
            return member(jsonKey.empty() ? std::string_view(BLWF.PROPERTY) : jsonKey, BLWF.VALUE);
        }
        return line("<" + BLWF.PROPERTY + ">" + XmlValue(BLWF.VALUE) + "</" + BLWF.PROPERTY + ">");
    }

    bool begin(std::string_view xmlTag, std::string_view jsonKey) override
    {
        if (!json_) {
            return line("<" + std::string(xmlTag) + ">");
        }
        // The key is claimed in the enclosing object, so this has to come before the push below;
        // after it, the key would be checked against the new object's own empty set.
        const std::string key = uniqueKey(jsonKey);
        // The comma goes onto the held line, so this must run before line() sends that one out.
        if (separate()) {
            return true;
        }
        const bool stop = line("\"" + JsonText(key) + "\" : {");
        open_.push_back(Level{});
        return stop;
    }

    bool end(std::string_view xmlName) override
    {
        if (!json_) {
            return line("</" + std::string(xmlName) + ">");
        }
        // The enclosing object is on top again, already marked by begin as having a member, so
        // whatever follows turns the held "}" into "},".
        if (!open_.empty()) {
            open_.pop_back();
        }
        return line("}");
    }

    bool header()
    {
        const std::string version = sv::Trimmed(kProgramVersion);
        const std::string date = platform::pictures::FormatDate(platform::pictures::Today(), "@D5");
        const std::string time = platform::pictures::FormatTime(platform::pictures::ClockNow(), "@T4");
        if (!json_) {
            return line("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") || line("<keelmark-data>") ||
                   line("<header>") || line("<version>" + XmlValue(version) + "</version>") ||
                   line("<generator>Keelmark</generator>") || line("<date>" + XmlValue(date) + "</date>") ||
                   line("<time>" + XmlValue(time) + "</time>") || line("</header>");
        }
        // The root object needs its level before the first member. Its hasMember is still false,
        // so "header" puts no comma after the opening brace.
        open_.push_back(Level{});
        return line("{") || begin("", "header") || member("version", version) || member("generator", "keelmark") ||
               member("date", date) || member("time", time) || end("");
    }

    bool footer()
    {
        if (!json_) {
            return line("</keelmark-data>");
        }
        // The closing brace of the root is still held at this point; without the flush the file
        // would end one line short.
        return end("") || flush();
    }

    platform::files::LineTextWriter writer{0};
    platform::files::FileError error;

private:
    // What is remembered of a JSON object that is still open: whether the next member needs a
    // comma before it, and the keys already taken.
    struct Level {
        bool hasMember = false;
        std::set<std::string> keys;
    };

    // A key not yet used in the open object: a repeated one gets " (2)", " (3)" ... after it.
    std::string uniqueKey(std::string_view key)
    {
        if (open_.empty()) {
            return std::string(key);
        }
        std::string unique(key);
        // A set refuses a duplicate insert, which drives the loop: a third "DNF" fails as "DNF",
        // fails as "DNF (2)" and is stored as "DNF (3)". Generated keys are stored too, so a later
        // genuine "DNF (2)" becomes "DNF (2) (2)".
        for (int n = 2; !open_.back().keys.insert(unique).second; ++n) {
            unique = std::string(key) + " (" + std::to_string(n) + ")";
        }
        return unique;
    }

    // A comma after the previous member of the open object.
    bool separate()
    {
        if (!open_.empty()) {
            if (open_.back().hasMember) {
                pending_ += ",";
            }
            open_.back().hasMember = true;
        }
        return false;
    }

    bool member(std::string_view key, std::string_view value)
    {
        const std::string unique = uniqueKey(key);
        separate();
        return line("\"" + JsonText(unique) + "\" : \"" + JsonText(value) + "\"");
    }

    // JSON lines wait for the next one, which may add a comma to them.
    bool line(std::string text)
    {
        ++count;
        if (!json_) {
            return write(text);
        }
        // The result tells of the previous line, since the new one is only held; a failure to
        // write the last line shows up in flush.
        const bool stop = hasPending_ && write(pending_);
        pending_ = std::move(text);
        hasPending_ = true;
        return stop;
    }

    bool flush()
    {
        if (!hasPending_) {
            return false;
        }
        hasPending_ = false;
        return write(pending_);
    }

    bool write(const std::string& text)
    {
        const platform::files::FileError e = writer.writeLine(text);
        if (e.failed()) {
            // The callers pass on only a bool, so the reason is kept here for WriteSeriesDocument
            // to report.
            error = e;
            return true;
        }
        return false;
    }

    bool json_;
    std::vector<Level> open_;
    std::string pending_;
    bool hasPending_ = false;
};

} // namespace

std::string JsonText(std::string_view cp1252)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(cp1252.size() + 8);
    for (const char ch : cp1252) {
        // Where char is signed, an accented letter such as 0xE9 is negative and would pass the
        // test for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            escaped += "\\\"";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            if (c < 0x20) {
                escaped += "\\u00";
                escaped += kHex[c >> 4];
                escaped += kHex[c & 15];
            } else {
                escaped += ch;
            }
            break;
        }
    }
    // Converting last is sound because the escapes are plain ASCII, which UTF-8 leaves as it is.
    return platform::files::Cp1252ToUtf8(escaped);
}

long detail::WriteSeriesDocument(const std::string& name, int mode)
{
    SaveBackup backup(BackupName(name));
    if (platform::files::FileExists(name)) {
        // The copy comes before the writer is created, so a failed copy returns with no new
        // document begun.
        const platform::files::FileError copied = backup.make(name, platform::files::HeldLock::Refuse);
        if (copied.failed()) {
            km::services::MyMessage(copied.reason() + " " + sv::Translate(std::string(platform::files::kWhenCopying)) +
                                    " " + backup.name());
            return copied.code;
        }
    }
    DocumentEmitter doc(mode);
    const platform::files::FileError created = doc.writer.create(name);
    if (created.failed()) {
        backup.remove();
        km::services::MyMessage(created.message(sv::Translate(std::string(platform::files::kWhenCreating))));
        return created.code;
    }
    const bool stopped = doc.header() || WalkSeries(doc, mode) || doc.footer();
    platform::files::FileError failure = doc.error;
    if (!stopped) {
        failure = doc.writer.commit();
    }
    if (stopped || failure.failed()) {
        doc.writer.abandon();
        backup.remove();
        sv::ClearBusyCursor();
        // A held folder is no fault of a record: it names the file that could not be put in place.
        km::services::MyMessage(failure.code == platform::files::kSharingViolation
                                    ? failure.reason() + " " + name
                                    : failure.message(sv::Translate(std::string(platform::files::kWhenWritingRecord)) +
                                                      " " + std::to_string(doc.count)));
        // A stop without a file error leaves the code at 0, which callers would take for success,
        // so a general error stands in for it.
        return failure.code != 0 ? failure.code : platform::files::kFileSystemError;
    }
    sv::ClearBusyCursor();
    return 0;
}

long SaveSeriesAsXml(const std::string& fileName)
{
    return SaveSeries(fileName, kModeXml);
}

long SaveSeriesAsJson(const std::string& fileName)
{
    return SaveSeries(fileName, kModeJson);
}

} // namespace km::series_file
