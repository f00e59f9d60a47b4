#pragma once

// The targets of the series walk (series_file_writer.cpp): the series file, the XML and JSON
// documents (series_xml_json.cpp) and the helper text. The walk hands over one record at a time
// in BLWF and tells the documents where their sections and items begin and end.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/text.h"
#include "platform/files/backup_file.h"
#include "platform/files/file_system.h"
#include "seriesrecords/field_text.h"
#include "seriesrecords/series_record_parser.h"

namespace km::series_file::detail {

// A value as the series file writes it: as it reads back (seriesrecords/field_text.h) and without
// the leading blanks the reader takes off, so that no byte of it can end the data or a record and a
// series saved, opened and saved again gives the same bytes. `buffer` holds it when it had to change.
inline std::string_view ValueAsWritten(std::string_view value, std::string& buffer)
{
    return AppliedValue(seriesrecords::AsRead(value, buffer));
}

// A value as the series file writes it under its key: as above, but a note of a printed form keeps its
// line breaks, each as CR LF. Written so, a note held with a lone LF may grow past the value's width:
// it is cut where the reader cuts it, never between a CR and its LF.
inline std::string_view ValueAsWritten(std::string_view key, std::string_view value, std::string& buffer)
{
    std::string_view written = AppliedValue(seriesrecords::ValueAsRead(key, value, buffer));
    if (written.size() > seriesrecords::kValueWidth) {
        written = written.substr(0, seriesrecords::kValueWidth);
        if (written.back() == '\r') {
            written.remove_suffix(1);
        }
    }
    return written;
}

// The four fields of one record as the series file writes them: the value as above, the key and the
// handles as they read back.
class RecordAsWritten {
public:
    // False when the value is blank: the record is not written.
    bool set(std::string_view key, std::string_view value, std::string_view comHandle, std::string_view racHandle)
    {
        fields[1] = ValueAsWritten(key, value, buffers_[1]);
        if (services::IsBlank(fields[1])) {
            return false;
        }
        fields[0] = seriesrecords::AsRead(key, buffers_[0]);
        fields[2] = seriesrecords::AsRead(comHandle, buffers_[2]);
        fields[3] = seriesrecords::AsRead(racHandle, buffers_[3]);
        return true;
    }
    std::array<std::string_view, 4> fields;

private:
    std::string buffers_[4];
};

class SeriesEmitter {
public:
    virtual ~SeriesEmitter() = default;
    // The series file and the helper text skip blank values and know no sections.
    virtual bool structured() const { return false; }
    // Emits BLWF; jsonKey names the member in JSON when it is not the record's key. True: stop.
    virtual bool record(std::string_view jsonKey) = 0;
    // Emits one record given as its four texts (the value already cut at its width). The documents
    // and the helper text take it through BLWF; the series file writes it as it stands, which spares
    // copying hundreds of thousands of texts into BLWF on the way.
    virtual bool emitRecord(std::string_view key, std::string_view value, std::string_view comHandle,
                            std::string_view racHandle, std::string_view jsonKey);
    // A section or item: its XML opening tag's content ("race handle=\"7\"") and its JSON key.
    virtual bool begin(std::string_view xmlTag, std::string_view jsonKey)
    {
        (void)xmlTag;
        (void)jsonKey;
        return false;
    }
    virtual bool end(std::string_view xmlName)
    {
        (void)xmlName;
        return false;
    }
    // Lines or records attempted so far (for "When writing record <n>").
    long count = 0;
};

// The copy of a file that a save keeps under BackupName(file) while it replaces the file
// (platform/files/backup_file.h). Each save makes it anew, and the file itself stays as it was until
// the new one is whole and takes its place, so the copy goes when the save ends, whether it
// succeeded or failed: a failed save leaves nothing of its own beside the file. Only what this save
// made is removed, from the folder it made it in: a copy that an earlier save left, or anything
// else under the name, stays unless this save made the backup anew.
class SaveBackup {
public:
    explicit SaveBackup(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Makes the backup of `file`; an error only where a copy could not be made (the save then
    // stops, or asks about a held lock with kSharingViolation).
    platform::files::FileError make(const std::string& file, platform::files::HeldLock whenHeld)
    {
        return backup_.make(file, name_, whenHeld);
    }
    // Removes the backup now: a failed save, before it says so, so that nothing of it is left while
    // the message waits (or when the program is ended then). One that cannot be removed only stays.
    void remove() { backup_.remove(); }

private:
    std::string name_;
    platform::files::BackupOfFile backup_;
};

// The XML or JSON document of a series (mode 1 or 2) into `name`; 0 or the file error (shown).
long WriteSeriesDocument(const std::string& name, int mode);
// Walks the series for a mode, handing each record to the emitter. True when it stopped early.
bool WalkSeries(SeriesEmitter& emitter, int mode);

} // namespace km::series_file::detail
