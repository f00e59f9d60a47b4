#pragma once

// Writing the series: one walk over the series options, scoring systems and codes, interface
// switches, prizes, competitors, races with their starts, results, columns and extra records, which
// hands every record to WriteSeriesRecord. The mode chooses the target: 0 the series file (".blw"),
// 1 an XML and 2 a JSON document (series_xml_json.h), or the number of one of the link's series
// messages (platform::link::Msg::SeriesOptions to Msg::ExtraRecords): the section of the series text
// that the helper programs ask for with it.
//
// The series file is a sequence of records of four quoted texts (key, value, first handle, second
// handle), each field in double quotes with inner quotes doubled and trailing blanks removed, CR LF
// after each record, no header. Each field is written as the reader reads it back
// (seriesrecords/field_text.h), so no byte below a space stands between its quotes: none can end the
// data or a record, and a line break between two words is written as a blank. A record whose value
// reads blank is not written. Saving never
// destroys the previous file: the new file is written beside it and put in its place only when
// complete, and a copy of the old file is kept under the name with its last character replaced by
// "~" while the save runs. The copy goes when the save ends, also when it fails: the file is then as
// it was, and a failed save leaves nothing of its own beside it.

#include <cstdint>
#include <string>

#include "keelmark/services/slot.h"
#include "platform/files/file_io.h"

namespace km::series_file {

// The record being written (BLWF): key (30), value (1000), first and second handle (20 each).
struct SeriesRecord {
    std::string PROPERTY;
    std::string VALUE;
    std::string COMHANDLE;
    std::string RACHANDLE;
};
extern SeriesRecord BLWF;

inline constexpr int kModeSeriesFile = 0;
inline constexpr int kModeXml = 1;
inline constexpr int kModeJson = 2;

// The result of a save of the series file whose check kept the file that was there.
inline constexpr long kNotReplaced = -1;

// Writes the whole series in the mode to the file named as given (blanks and all). 0 on success; 1 when a series file's
// name lacks the ".blw" extension (or the helper text overflows); otherwise the file error of the failed step, which
// has been shown to the user. The series in memory is never changed. A series file's new file is handed to
// `mayReplace`, when given, just before it takes the file's place (OutputFile::commit): false leaves the file as it is
// and nothing of the save beside it, shows nothing and gives kNotReplaced. When another program holds the lock that
// saves take in the file's folder longer than a save waits for it (platform::files::kLockPatience), the user is
// asked whether to save all the same: Yes writes the series anew and puts it in place without the lock (the check
// still asked), No leaves the file as it is and gives kNotReplaced. A caller that writes the series more than once
// for one save of the user's (a write again after another question) passes `whenHeld`, which starts as
// HeldLock::Refuse and keeps the answer, so that the question is asked once per save.
long SaveSeries(const std::string& fileName, int mode, const platform::files::OutputFile::ReplaceCheck& mayReplace = {},
                platform::files::HeldLock* whenHeld = nullptr);

// Emits BLWF in the current mode; true means stop (a write failed and the result is set).
bool WriteSeriesRecord();
// Emits the competitor records of COMQ.rec (not "comphigh"); true means stop.
bool WriteCompetitorRecords();

// The backup name of a file: its last character replaced by "~".
std::string BackupName(const std::string& fileName);

// The series text of the helper link (the series messages' modes) goes to the link, one record at a time; the
// record slot answers true when the link's buffer is full. The start slot is called once before the
// records of a mode. The link lies above this library: the program's wiring connects both slots.
extern km::services::Slot<void()> HelperTextStart;
extern km::services::Slot<bool(const SeriesRecord& record)> HelperTextRecord;

} // namespace km::series_file
