/*
 * Lets the user put together an ordered list of effect scripts and see the text of a selected one.
 * WinSelectScripts splits the caller's names, finds them among the available scripts and keeps the
 * matches in a working list, which the add and remove buttons change. After a change ShowList
 * fills the window's list again from it. The caller's string is written on OK alone, so cancelling
 * needs no undoing.
 */
#include "keelmark/publishing/effects_window.h"

#include <vector>

#include "keelmark/publishing/template_lists.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using platform::ui::EventKind;
using Window = km::services::Window;

// Limit in characters for the joined names, with the ", " between them counted.
constexpr std::size_t kEffectsWidth = 500;

// Rows keep the order of the vector, so that row n stands for element n - 1; the selection code
// relies on this.
void ShowList(Window& w, const char* control, const std::vector<NamedFileRecord>& effects)
{
    std::vector<platform::ui::ListRow> rows;
    for (const auto& effect : effects) {
        platform::ui::ListRow row;
        row.cells = {effect.STR, effect.PATH};
        rows.push_back(row);
    }
    w.setListRows(control, rows);
}

// The script of the selected effect, lines joined by CR LF.
void ShowScript(Window& w, const std::vector<NamedFileRecord>& list, int selected)
{
    // Nothing selected gives 0, and the preview then keeps what it showed.
    if (selected < 1 || selected > static_cast<int>(list.size())) {
        return;
    }
    // The lines are loaded by name into the shared SCRIPTQ, which is read at once below.
    LoadScriptLines(list[static_cast<std::size_t>(selected - 1)].STR);
    std::string text;
    for (const auto& line : SCRIPTQ.rows) {
        text += (text.empty() ? "" : "\r\n") + line.STR;
    }
    w.setText("PREVIEW", text);
}

} // namespace

int WinSelectScripts(std::string& effects)
{
    std::vector<NamedFileRecord> used;
    Window w("WinSelectScripts");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow: {
            LoadScriptNames();
            for (const char* list : {"SQ", "UQ"}) {
                w.setListFormat(list, "80L~Name~120L~Path~");
            }
            // Going through the names on the outside keeps the caller's order, not that of the
            // available list. "Fade, Sort" splits into "Fade" and " Sort", hence the trimming. A
            // name that matches no available script is left out.
            for (int i = 1; i <= sv::FieldCount(",", effects); ++i) {
                const std::string name = sv::Trimmed(sv::FieldAt(",", effects, i));
                for (const auto& effect : SCRIPTNAMEQ.rows) {
                    if (sv::SameText(effect.STR, name)) {
                        used.push_back(effect);
                    }
                }
            }
            ShowList(w, "SQ", SCRIPTNAMEQ.rows);
            ShowList(w, "UQ", used);
            break;
        }
        case EventKind::NewSelection:
            if (ev.control == "SQ") {
                ShowScript(w, SCRIPTNAMEQ.rows, w.selected("SQ"));
            } else if (ev.control == "UQ") {
                ShowScript(w, used, w.selected("UQ"));
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "BUTTON3") {
                const int selected = w.selected("SQ");
                if (selected >= 1 && selected <= static_cast<int>(SCRIPTNAMEQ.records())) {
                    // Added as a copy at the end, so later additions come later in the result; an
                    // effect already in the list is added again.
                    used.push_back(SCRIPTNAMEQ.rows[static_cast<std::size_t>(selected - 1)]);
                    ShowList(w, "UQ", used);
                }
            } else if (ev.control == "BUTTON4") {
                const int selected = w.selected("UQ");
                if (selected >= 1 && selected <= static_cast<int>(used.size())) {
                    // Row 2 removes element 1; the range test above keeps an empty selection from
                    // reaching before the start.
                    used.erase(used.begin() + (selected - 1));
                    ShowList(w, "UQ", used);
                }
            } else if (ev.control == "OKBUTTON") {
                std::string names;
                for (const auto& effect : used) {
                    names += (names.empty() ? "" : ", ") + effect.STR;
                }
                effects = names.substr(0, kEffectsWidth);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCELBUTTON") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::publishing
