#pragma once

// The open series' file as this instance last read or wrote it. Another program, or another
// instance of Keelmark with the same file open, may write the file meanwhile; a save over the file
// then asks before it replaces what was written there, so that neither loses the other's work
// unseen. Save as writes a file the user chose, and only remembers it. What is remembered of a save
// is the file this instance wrote, never what is at the name afterwards, where another writer may
// have put its own file by then.

#include <string>

#include "keelmark/series_file/series_file_writer.h" // kNotReplaced

namespace km::series_file {

// Notes the file as it is on disk now, just before the series is read from it, so that a change
// made while it is read counts too.
void RememberSeriesFile(const std::string& fileName);
// Notes that the series was read from the file just remembered with records left out: `leftOut` is
// what the load told (series_file_reader.h, WhatTheLastLoadLeftOut). The series then holds less than
// the file, and a save over that file, under whatever name, would lose the rest for good: every save
// over it (SaveOverSeriesFile, and Save as onto it) first asks, saying what was left out, with No
// as the default. No writes nothing. The note lasts until a save over the file is written with the
// user's Yes (the file then holds what the series holds), or the series is closed or another one
// read; a save elsewhere (Save as another file) leaves it, for a later save over that file.
void RememberSeriesFileReadShort(const std::string& leftOut);
// The file noted last, blank when none: the series closed, or a fresh process.
const std::string& RememberedSeriesFile();
// Forgets the file, and that it was read short.
void ForgetSeriesFile();

// Saves the series over its own file, as SaveSeries does in the series file mode, and remembers the
// file as saved. When the series was read short from that file, the user is asked first (above); on
// No or Cancel the result is kNotReplaced. When the file on disk is not what this instance last read or wrote (its
// size, time or contents), the user is asked first, with the time it was changed; on No nothing is written, the result
// is kNotReplaced and the series stays changed. The file is looked at again once the new one is written, just before it
// takes the file's place: another writer that came meanwhile is asked about alike. On No the file stays as that writer
// left it and nothing of this save stays beside it; on Yes the series is written anew and the file looked at again. A
// file that is gone is written as new.
long SaveOverSeriesFile(const std::string& fileName);
// Saves the series to a file the user chose (Save as), as SaveSeries does in the series file mode,
// and remembers that file as saved. Onto the file the series was read short from, it asks first, as
// SaveOverSeriesFile does (kNotReplaced on No). It replaces without asking only what the file window
// agreed to: the file that stood at the name as it returned, or nothing where the name was free; a
// file put there since, or while the series is written, is asked about as SaveOverSeriesFile asks.
long SaveSeriesAsFile(const std::string& fileName);

} // namespace km::series_file
