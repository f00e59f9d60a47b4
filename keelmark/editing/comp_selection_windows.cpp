// "Select competitors" (WincomExprEditPacked) edits a packed selection term by term; "Selected
// competitors" (WincomExprTest) lists the competitors a parsed selection picks.
#include "keelmark/editing/comp_selection_windows.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"

namespace km::editing {

namespace {

using km::services::Clip;
using km::services::IsBlank;
using km::services::UQ;
using platform::ui::EventKind;

constexpr int kLines = 3;
constexpr int kTermsPerLine = 2;
constexpr int kTerms = kLines * kTermsPerLine;
constexpr std::size_t kTermTextWidth = 100;
constexpr std::array<const char*, 6> kOperators{"=", "<>", ">", "<", ">=", "<="};

// One field/value term of a line, as the window keeps it: the field key beside the heading shown.
struct Term {
    std::string heading;
    std::string key;
};

// Term t (0-based, line by line: line 1 first term, line 1 second term, line 2 ...).
int LineOf(int t)
{
    return t / kTermsPerLine + 1;
}
int TermOf(int t)
{
    return t % kTermsPerLine + 1;
}
// "F11", "C12", "V31": a control of term t.
std::string Control(char kind, int t)
{
    return std::string(1, kind) + std::to_string(LineOf(t)) + std::to_string(TermOf(t));
}
// The term whose control this is; -1 for any other control.
int TermOfControl(const std::string& control, char kind)
{
    for (int t = 0; t < kTerms; ++t) {
        if (control == Control(kind, t)) {
            return t;
        }
    }
    return -1;
}

// The packed text's parts (from 1): line k's terms take parts 4k-3 .. 4k, their operators 12+2k-1
// and 12+2k.
long KeyPart(int t)
{
    return 4L * (LineOf(t) - 1) + 2L * (TermOf(t) - 1) + 1;
}
long ValuePart(int t)
{
    return KeyPart(t) + 1;
}
long OperatorPart(int t)
{
    return 12L + t + 1;
}

struct SelectionWindow {
    std::array<Term, kTerms> terms;
    UQ fields;          // STR the heading shown, STR2 the field key
    std::string f11Tip; // the first field list's own tip, shown while it holds no field
};

void FillValueList(platform::ui::Window& w, int t, const std::string& key)
{
    UQ values;
    km::series::CollectCompFieldValues(values, key);
    km::services::FillFromUQ(w, Control('V', t), values); // the combo's text stays
}

// Each field list and value combo shows its text as its tip, so a long one can be read whole.
void Refresh(platform::ui::Window& w, const SelectionWindow& d)
{
    for (int t = 0; t < kTerms; ++t) {
        const std::string field = w.text(Control('F', t));
        w.setTip(Control('F', t), t == 0 && IsBlank(field) ? d.f11Tip : field);
        w.setTip(Control('V', t), w.text(Control('V', t)));
    }
}

void LoadSelection(platform::ui::Window& w, SelectionWindow& d, const std::string& caption, const std::string& packed)
{
    w.setText("CAPTION", caption.substr(0, kTermTextWidth));
    d.f11Tip = w.tip("F11");
    km::series::FillCompFieldList(d.fields, true);
    std::vector<std::string> operators(kOperators.begin(), kOperators.end());
    for (int t = 0; t < kTerms; ++t) {
        Term& term = d.terms[static_cast<std::size_t>(t)];
        term.key = km::services::FieldAt("^", packed, KeyPart(t)).substr(0, kTermTextWidth);
        std::string op = Clip(km::services::FieldAt("^", packed, OperatorPart(t)));
        if (IsBlank(op)) {
            op = "=";
        }
        km::services::FillFromUQ(w, Control('F', t), d.fields);
        w.setItems(Control('C', t), operators);
        w.setText(Control('C', t), op);
        w.setText(Control('V', t), km::services::FieldAt("^", packed, ValuePart(t)).substr(0, kTermTextWidth));
        FillValueList(w, t, term.key);
        // A key without a column keeps its place in the text but shows no heading.
        term.heading.clear();
        for (const auto& row : d.fields.rows) {
            if (km::services::SameText(row.STR2, term.key)) {
                term.heading = Clip(row.STR);
                break;
            }
        }
        w.setText(Control('F', t), term.heading);
    }
    Refresh(w, d);
}

void ChooseField(platform::ui::Window& w, SelectionWindow& d, int t)
{
    const int row = w.value(Control('F', t));
    if (row < 1 || row > static_cast<int>(d.fields.rows.size())) {
        return;
    }
    Term& term = d.terms[static_cast<std::size_t>(t)];
    term.key = Clip(d.fields.rows[static_cast<std::size_t>(row - 1)].STR2);
    term.heading = Clip(d.fields.rows[static_cast<std::size_t>(row - 1)].STR);
    FillValueList(w, t, term.key);
    Refresh(w, d);
}

void ClearAll(platform::ui::Window& w, SelectionWindow& d)
{
    for (int t = 0; t < kTerms; ++t) {
        d.terms[static_cast<std::size_t>(t)] = Term{};
        w.setText(Control('F', t), "");
        w.setText(Control('C', t), "=");
        w.setItems(Control('V', t), {});
        w.setText(Control('V', t), "");
    }
    Refresh(w, d);
    w.focus("F11");
}

// The packed text of the window; nothing when a value holds the part separator, which would shift
// every later part of the text (the user has been told).
std::optional<std::string> BuildPacked(platform::ui::Window& w, const SelectionWindow& d)
{
    std::array<std::string, 4 * kLines + kTerms> parts;
    for (int t = 0; t < kTerms; ++t) {
        const std::string value = Clip(w.text(Control('V', t)).substr(0, kTermTextWidth));
        if (value.find('^') != std::string::npos) {
            km::services::MyMessage(km::services::Translate("A value cannot hold the character ^"));
            w.focus(Control('V', t));
            return std::nullopt;
        }
        parts[static_cast<std::size_t>(KeyPart(t) - 1)] = Clip(d.terms[static_cast<std::size_t>(t)].key);
        parts[static_cast<std::size_t>(ValuePart(t) - 1)] = value;
        parts[static_cast<std::size_t>(OperatorPart(t) - 1)] = Clip(w.text(Control('C', t)));
    }
    std::string packed;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        packed += (i == 0 ? "" : "^") + parts[i];
    }
    return packed.substr(0, km::series::kComExprWidth);
}

} // namespace

void comExprEditPacked(const std::string& caption, std::size_t length, std::string& packed)
{
    SelectionWindow d;
    km::services::Window w("WincomExprEditPacked");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadSelection(w, d, caption, packed);
            break;
        case EventKind::Refresh:
            Refresh(w, d);
            break;
        case EventKind::Accepted:
            if (const int t = TermOfControl(ev.control, 'F'); t >= 0) {
                ChooseField(w, d, t);
            } else if (TermOfControl(ev.control, 'V') >= 0) {
                Refresh(w, d);
            } else if (ev.control == "BUTTON4") {
                ClearAll(w, d);
            } else if (ev.control == "BUTTON3") {
                if (const auto text = BuildPacked(w, d)) {
                    km::series::ComExprList conditions;
                    km::series::ParseComExpr(conditions, *text);
                    comExprTest(conditions);
                }
            } else if (ev.control == "OK") {
                if (const auto text = BuildPacked(w, d)) {
                    packed = text->substr(0, length);
                    packed.resize(length, ' ');
                    w.close(platform::ui::kCompleted);
                }
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

void comExprTest(km::series::ComExprList& conditions)
{
    // The caller may be working on the current competitor; the list is built through COMQ.rec.
    const km::series::ComRecord current = km::series::COMQ.rec;
    km::services::Window w("WincomExprTest");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow: {
            w.setText("EXPR", km::series::ComExprListText(conditions));
            UQ selected; // STR the label, STR2 the handle
            km::series::SortCompetitors();
            for (long i = 1; i <= km::series::SORTQ.records(); ++i) {
                const std::int32_t handle = km::series::SORTQ.at(i).HANDLE;
                if (km::series::GetCompetitor(handle) && km::series::EvalComExpr(conditions) != 0) {
                    selected.rec = {};
                    selected.rec.STR = km::series::CompetitorLabel();
                    selected.rec.STR2 = std::to_string(handle);
                    selected.add();
                }
            }
            km::services::FillFromUQ(w, "CQ", selected);
            w.setText("MATCHES", std::to_string(selected.records()));
            w.select("CQ", selected.records() > 0 ? 1 : 0);
            break;
        }
        case EventKind::Accepted:
            if (ev.control == "OK") {
                w.close(platform::ui::kCompleted);
            }
            break;
        default:
            break;
        }
    }
    km::series::COMQ.rec = current;
}

} // namespace km::editing
