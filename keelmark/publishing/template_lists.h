#pragma once

#include <string>
#include <string_view>

#include "keelmark/services/uq.h"

namespace km::publishing {

// One template offered in the Publish menu.
struct TemplateNameRecord {
    std::string FILEPATH;   // 500: the folder, a separator and the file name
    long CONTROL = 0;       // the menu item made for this row (0 when none)
    std::string TEXT;       // 100: the menu item text
    std::string MSG;        // 500: the status-line text of the item
    double RANK = 0;        // the menu's sort key
    long DISABLED = 0;      // non-zero: no menu item
    long SEPAFTER = 0;      // non-zero: a separator follows the item
    long SEPAFTERCTRL = 0;  // the separator item made for SEPAFTER
    long SEPBEFORE = 0;     // non-zero: a separator precedes the item
    long SEPBEFORECTRL = 0; // the separator item made for SEPBEFORE
};
struct TemplateNameTable : km::services::RecordList<TemplateNameRecord> {};

// A style or effect file: its name without extension, and its full path.
struct NamedFileRecord {
    std::string STR;  // 100
    std::string PATH; // 500
};
struct NamedFileTable : km::services::RecordList<NamedFileRecord> {};

// The lines of the one style or effect file last loaded.
struct FileLineRecord {
    std::string STR; // 1000
};
struct FileLineTable : km::services::RecordList<FileLineRecord> {};

extern TemplateNameTable TEMPLATENAMEQ;
extern NamedFileTable STYLENAMEQ;
extern NamedFileTable SCRIPTNAMEQ;
extern FileLineTable STYLEQ;
extern FileLineTable SCRIPTQ;

// Refills TEMPLATENAMEQ from the user's and the program's template folders, sorted by RANK.
void LoadTemplates();
// Refills STYLENAMEQ from both style folders, sorted by name.
void LoadStyles();
// Refills STYLEQ with the lines of the named style (name compared without regard to case); an
// unknown or blank name leaves it empty.
void LoadStyleLines(std::string_view styleName);
// Refills SCRIPTNAMEQ from both effect folders, sorted by name.
void LoadScriptNames();
// Refills SCRIPTQ: a blank name loads the script library list, any other the named effect's script.
void LoadScriptLines(std::string_view effectName);

// Empties every list (the program's reset).
void ResetTemplateLists();

} // namespace km::publishing
