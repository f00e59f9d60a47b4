#pragma once

#include <string>
#include <string_view>

namespace km::services {

// File names are program texts. On this system "/" separates folders; "\" counts as a separator
// too, and a leading drive ("C:") as a folder, so that names written on Windows still split.

// ---- Names ------------------------------------------------------------------------------------

// The folder part of a path, without its last separator ("C:" for "C:file.txt"); empty for a bare
// file name.
std::string FolderOf(std::string_view path);
// The file name of a path; `defaultExtension` is appended when the name has no ".".
std::string FileNameOf(std::string_view defaultExtension, std::string_view path);
// The file name with its extension replaced by `extension` (".htm"); a name without one just gets
// it. A "." in a folder name is not an extension.
std::string ChangeExtension(std::string_view extension, std::string_view fileName);
// The full form of a path: taken from the current folder when relative, "." dropped and ".." taken
// as the system takes it (a ".." after a linked folder stays, as the folder it leads to is the
// parent of the one the link stands for), no trailing separator (but for the root). A blank path
// stays blank.
std::string FullPathName(std::string_view path);

// ---- Folders ----------------------------------------------------------------------------------

// True when the folder exists and may be entered.
bool FolderExists(std::string_view folder);
// The run's own folder for temporary files (platform/files/run_files.h) with its trailing "/", or
// empty when none could be made.
std::string TempFolder();
// The folder the program runs from, set once at start-up; the same folder that holds the settings
// file under /stick (SetSettingsLocation sets it too).
void SetProgramFolder(std::string_view folder);
const std::string& ProgramFolder();
// True when the path (a folder, or a file standing for its folder) lies in the program folder or
// below it. Names are compared without regard to case.
bool IsInProgramFolder(std::string_view path);

// ---- Temporary pages and whole text files ----------------------------------------------------

// A fresh, empty temporary file "blw....htm" (".xml" when `xml`) in the temporary folder, left in
// place for the caller; "preview$.htm" ("preview$.xml") in the current folder when none can be made.
std::string PreviewFileName(bool xml);
// Writes the whole text into a fresh temporary ".htm" file, ended by CR LF, and gives its name; on
// failure shows the file error and gives the empty text.
std::string WritePreviewFile(std::string_view text);
// A text file as one text: each line without its control characters and trailing blanks, ended by
// a line feed; lines are cut at 1000 characters and the whole at 500000. A file that cannot be
// read shows its error and gives the empty text.
std::string ReadTextFile(std::string_view fileName);

} // namespace km::services
