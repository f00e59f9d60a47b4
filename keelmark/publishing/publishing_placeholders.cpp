// Placeholders for the publishing steps that are being built; each goes when its real body lands.
#include "keelmark/publishing/destination_window.h"
#include "keelmark/publishing/publish_runner.h"
#include "keelmark/publishing/results_page.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/services/window_protocol.h"

namespace km::publishing {

TemplateNameTable TEMPLATENAMEQ;
NamedFileTable STYLENAMEQ;
NamedFileTable SCRIPTNAMEQ;
FileLineTable STYLEQ;
FileLineTable SCRIPTQ;

// This loader and the four below only empty their tables. Nothing here adds a row, so a caller
// that checks records() before using the style or script names, as the runner does, finds none and
// writes no style or effect lines.
void LoadTemplates() { TEMPLATENAMEQ.clear(); }
void LoadStyles() { STYLENAMEQ.clear(); }
void LoadStyleLines(std::string_view) { STYLEQ.clear(); }
void LoadScriptNames() { SCRIPTNAMEQ.clear(); }
void LoadScriptLines(std::string_view) { SCRIPTQ.clear(); }
void ResetTemplateLists()
{
    TEMPLATENAMEQ.clear();
    STYLENAMEQ.clear();
    SCRIPTNAMEQ.clear();
    STYLEQ.clear();
    SCRIPTQ.clear();
}

void PublishFromTemplate(std::string_view, long) {}
void ReadTemplateFile(std::vector<std::string>&, std::string_view) {}
// The line comes back as it went in, so any variables in it stay as written.
std::string ExpandTemplateVars(std::string_view line) { return std::string(line); }

// 2 is the response of a cancelled window.
void ResultsPageWiz() { km::services::WindowResponse = 2; }
void WinPublishWiz() { km::services::WindowResponse = 2; }
int PublishRunner() { return 0; }

}  // namespace km::publishing
