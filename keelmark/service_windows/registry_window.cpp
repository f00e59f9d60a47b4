/*
 * Shows the settings store as a list of sections and values and lets single values be changed.
 * FillRegistryList copies the store into rows once, when the window opens; from then on the
 * display and the edits work on that copy. EditRegistryValue changes a row and marks it, and only
 * OK carries marked rows back through PutSetting. IsSecretSetting decides while the rows are
 * filled which values are replaced by a mask, and such rows refuse editing.
 */
#include "keelmark/service_windows/registry_window.h"

#include <cstdint>
#include <vector>

#include "keelmark/service_windows/edit_string.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/store/ini_store.h"
#include "platform/ui/dialogs.h"

namespace km::services {
namespace {

using platform::ui::EventKind;

// Longest section, name or value text that FillRegistryList takes into a row; the rest is cut off.
constexpr std::size_t kWidth = 255;
constexpr char kMasked[] = "********";

// One row of the list: a section (DEPTH -1, shown collapsed) or one of its values (DEPTH 2).
struct RegRow {
    std::string SHOW;
    std::int32_t DEPTH = 0;
    std::string VALUE;
    std::string KEY;
    std::string NAME;
    // Set once the edit window was completed, even if the text stayed the same; OK writes only
    // rows with this mark.
    std::int32_t EDITED = 0;
    std::int32_t SECRET = 0; // a password: VALUE is not read, the list shows a mask
};

struct RegDumpFields {
    std::vector<RegRow> RQ;
};

// Puts each section's head row directly before the rows of its values. Each value row repeats the
// section in KEY, so it can be saved without looking for its head.
void FillRegistryList(RegDumpFields& f)
{
    f.RQ.clear();
    const platform::store::IniStore store = platform::store::SettingsStore();
    for (const auto& section : store.sections()) {
        RegRow head;
        head.SHOW = section.substr(0, kWidth);
        head.KEY = head.SHOW;
        head.DEPTH = -1;
        f.RQ.push_back(head);
        for (const auto& [name, value] : store.values(section)) {
            RegRow row;
            row.DEPTH = 2;
            row.KEY = head.KEY;
            row.NAME = name.substr(0, kWidth);
            row.SHOW = row.NAME;
            // Tests the full name, not the cut one in the row, so a telling word beyond 255
            // characters still counts.
            if (IsSecretSetting(name)) {
                row.SECRET = 1;
                // An empty secret stays empty in the list, which shows that none is set; a filled
                // one shows the same mask whatever its length.
                row.VALUE = value.empty() ? std::string() : kMasked;
            } else {
                row.VALUE = value.substr(0, kWidth);
            }
            f.RQ.push_back(row);
        }
    }
}

// Sends the rows in the order of RQ, so the number of a selected row, less 1, is its index there.
void ShowRegistryList(Window& w, const RegDumpFields& f)
{
    std::vector<platform::ui::ListRow> rows;
    for (const auto& row : f.RQ) {
        rows.push_back(platform::ui::ListRow{{row.SHOW, row.VALUE}, row.DEPTH});
    }
    w.setListRows("RQ", rows);
}

void EditRegistryValue(Window& w, RegDumpFields& f)
{
    const int selected = w.selected("RQ");
    if (selected < 1 || selected > static_cast<int>(f.RQ.size())) {
        platform::ui::Beep();
        w.focus("RQ");
        return;
    }
    RegRow& row = f.RQ[static_cast<std::size_t>(selected - 1)];
    // Section heads have no value to edit, and a secret row holds only the mask, which must not be
    // offered as if it were the value.
    if (row.DEPTH != 2 || row.SECRET != 0) {
        platform::ui::Beep();
        w.focus("RQ");
        return;
    }
    // Edits a copy, so a cancelled edit leaves the row and its mark untouched.
    std::string value = row.VALUE;
    if (EditString(row.NAME, row.KEY, 256, value) == platform::ui::kCompleted) {
        row.VALUE = value;
        row.EDITED = 1;
        ShowRegistryList(w, f);
    }
    w.focus("RQ");
}

} // namespace

// Compares in lower case and looks for part of a name, so "FtpPass" is a secret.
bool IsSecretSetting(const std::string& name)
{
    const std::string lower = Lower(Clip(name));
    // Must come first, because "passive" contains "pass": "FtpPassive" would otherwise be masked
    // and closed to editing.
    if (lower.find("passive") != std::string::npos) {
        return false;
    }
    return lower.find("pass") != std::string::npos || lower.find("secret") != std::string::npos;
}

void UserRegDump()
{
    RegDumpFields f;
    Window w("WinUserRegDump");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow: {
            const std::string user = Translate("You are logged into Windows as") + " " + Clip(UserName()) + ".";
            w.setText("USERSTR", user.substr(0, 100));
            w.setListFormat("RQ", "131L(2)|MT@s255@102L(2)M@s255@");
            FillRegistryList(f);
            ShowRegistryList(w, f);
            w.focus("RQ");
            break;
        }
        case EventKind::NewSelection:
            if (ev.key == platform::ui::Key::MouseLeft2 && ev.control == "RQ") {
                EditRegistryValue(w, f);
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "EDITREG") {
                EditRegistryValue(w, f);
            } else if (ev.control == "OK") {
                // Secret rows can never be marked as edited, so the mask is not written over a
                // stored password.
                for (const auto& row : f.RQ) {
                    if (row.EDITED != 0) {
                        PutSetting(row.KEY, row.NAME, row.VALUE);
                    }
                }
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::services
