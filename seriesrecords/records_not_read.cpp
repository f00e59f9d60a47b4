/*
 * Gathers what a reading left out and builds one message from it. Damaged records are added one at
 * a time during the reading; the message then follows a fixed order: an opening, the damaged
 * records, the refused races, the log book and the missing line end. Fixed phrases each go through
 * the caller's translation, while numbers and keys are put in as they stand.
 */
#include "seriesrecords/records_not_read.h"

#include <utility>

namespace seriesrecords {

void RecordsNotRead::addDamaged(long line, std::string key)
{
    // Counted even when the list is full, so that the message can tell how many go unnamed.
    ++damaged;
    if (named.size() < kDamagedRecordsNamed) {
        named.push_back({line, std::move(key)});
    }
}

std::string Untranslated(std::string_view text)
{
    return std::string(text);
}

std::string EarlyEndMarkText(MarkedFile file, long line, Translation translate)
{
    if (file == MarkedFile::Csv) {
        return translate("This CSV file ends early, at an end-of-file mark (Ctrl-Z) on line") + " " +
               std::to_string(line) + ": " + translate("the lines after that line were not read.");
    }
    return translate("This series file ends early, at an end-of-file mark (Ctrl-Z) on line") + " " +
           std::to_string(line) + ": " + translate("the records after that line were not read.");
}

std::string WhatWasNotRead(const RecordsNotRead& notRead, LogBook logBook, Translation translate)
{
    std::string text;
    // The end mark comes first because the other opening says that everything else was read. With
    // damaged records or refused races one of the two is always set, so the sentences on them can
    // start with a blank.
    if (notRead.earlyEndMarkLine > 0) {
        text = EarlyEndMarkText(MarkedFile::Series, notRead.earlyEndMarkLine, translate);
    } else if (notRead.damaged > 0 || notRead.refusedRaces > 0) {
        text = translate("Some of this series file could not be read; everything else was read.");
    }
    if (notRead.damaged > 0) {
        text += " " + std::to_string(notRead.damaged) + " " + translate("damaged records were skipped.");
        // Where the first of them stand, so that the file can be mended.
        text += " " + translate("At");
        for (std::size_t i = 0; i < notRead.named.size(); ++i) {
            const DamagedRecord& record = notRead.named[i];
            text += std::string(i == 0 ? " " : ", ") + translate("line") + " " + std::to_string(record.line) +
                    (record.key.empty() ? "" : " (" + record.key + ")");
        }
        // With 7 damaged records added, 5 are named and this gives 2, for "and 2 more".
        const long others = notRead.damaged - static_cast<long>(notRead.named.size());
        if (others > 0) {
            text += " " + translate("and") + " " + std::to_string(others) + " " + translate("more");
        }
        text += ".";
    }
    if (notRead.refusedRaces > 0) {
        text += " " + std::to_string(notRead.refusedRaces) + " " +
                translate("races beyond the 250th were not read, nor their results.");
    }
    if ((notRead.damaged > 0 || notRead.refusedRaces > 0) && logBook == LogBook::ListsThem) {
        text += " " + translate("The log book lists them.");
    }
    if (notRead.endedInsideRecord) {
        // This may be the only sentence, and then it takes no blank before it.
        text += std::string(text.empty() ? "" : " ") +
                translate("The file may be cut short: its last line has no line end, which every saved series "
                          "file has.");
    }
    return text;
}

} // namespace seriesrecords
