#pragma once

// Where the spreadsheet sessions keep their folders (Calc's profile, its temporary files and the
// bridge's lists; see kmhelper/bridge/calc_bridge.py): in a folder "kmhelper" that is the user's own
// and that no other user may enter, so that no other user can put anything at the name of a
// session's folder or of a file in it. A folder in the shared temporary folder would not do: once a
// cleaner of that folder has removed it, anybody may put a folder or a link at its name, and what
// the session writes there would go where that user chose.
//
// The folder lies in the user's runtime folder ($XDG_RUNTIME_DIR), which the system makes for the
// user alone and empties at the end of the user's last login, where it is set and is a folder of
// the user's own that nobody else may enter; else (a root shell, a job started without a login, a
// remote shell without a runtime folder) in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache), in the user's home.

#include <string>

namespace kmhelper {

// The folder's path (where it lies or is to be made); blank when no home is known.
std::string SpreadsheetSessionsPlace();

// The folder, made (mode 0700) where it is missing: its path, or blank with the reason in `error`
// when what lies at its name is not a folder of the user's own that only the user may enter (a
// link, another's folder, one open to others). What lies there is then used for nothing.
std::string SpreadsheetSessionsFolder(std::string& error);

// Opens `name` in the open folder `parent` (AT_FDCWD: `name` as it stands) as a folder of the user's
// own that nobody else may enter or write, never through a link: the open folder, or -1 with errno
// set (ENOTDIR for a link or anything else that is not such a folder, EACCES for another's folder
// or one open to others).
int OpenPrivateFolder(int parent, const std::string& name);

} // namespace kmhelper
