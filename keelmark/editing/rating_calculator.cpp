/*
 * Runs the rating calculator window, which turns a boat's measurements into a rating and shows the
 * intermediate values and the workings. Between events the measurements live only in the window's
 * entries: each action reads them into a SchrsMeasurements, works on that and writes back what
 * changed. The kFields table drives the four functions that move measurements between the
 * settings, the structure and the window. The settings are read when the window opens and written
 * when it closes.
 */
#include "keelmark/editing/rating_calculator.h"

#include <array>
#include <charconv>
#include <string>

#include "keelmark/scoring/schrs_rating.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"

namespace km::editing {
namespace {

namespace sc = km::scoring;
namespace sv = km::services;
using platform::ui::EventKind;

constexpr const char* kSection = "schrs";
// The note is cut to this many bytes both when read from the settings and when read from the
// window.
constexpr std::size_t kNoteWidth = 1000;

// One numeric measurement: its entry, its settings key, its default and where it is kept.
struct MeasurementField {
    const char* control;
    const char* key;
    const char* defaultValue;
    // A pointer to member, so one loop can read or write every numeric measurement through
    // m.*f.value.
    double sc::SchrsMeasurements::*value;
};

// A further numeric measurement needs a row here and a larger array size; the loops then load,
// show, read and store it. The note and the "no jib" mark are not numbers and are handled
// separately in each function.
constexpr std::array<MeasurementField, 13> kFields{{
    {"IWS", "ws", "180", &sc::SchrsMeasurements::WS},
    {"IWC", "wc", "2", &sc::SchrsMeasurements::WC},
    {"WPC", "wpc", "75", &sc::SchrsMeasurements::WPC},
    {"IAL", "al", "5.52", &sc::SchrsMeasurements::AL},
    {"ICM", "cm", "17", &sc::SchrsMeasurements::CM},
    {"IVLM", "vlm", "8.526", &sc::SchrsMeasurements::VLM},
    {"ICJ", "cj", "4.15", &sc::SchrsMeasurements::CJ},
    {"IVLJ", "vlj", "5.732", &sc::SchrsMeasurements::VLJ},
    {"ICSPI", "cspi", "21", &sc::SchrsMeasurements::CSPI},
    {"ICB", "cb", "0.23", &sc::SchrsMeasurements::CB},
    {"IVLB", "vlb", "1.04", &sc::SchrsMeasurements::VLB},
    {"IBEAM", "beam", "2.6", &sc::SchrsMeasurements::BEAM},
    {"INUMTRAP", "numtrap", "2", &sc::SchrsMeasurements::NUMTRAP},
}};

// The presets' buttons, in the window's order.
constexpr std::array<std::pair<const char*, const char*>, 6> kPresetButtons{{
    {"BUTTON7", "F16-2"},
    {"BUTTON3", "F18"},
    {"BUTTON4", "F16-1"},
    {"BUTTON6", "Tornado"},
    {"BUTTON8", "Spitfire"},
    {"BUTTON5", "A"},
}};

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    // to_chars writes a decimal point whatever the locale and adds no terminating zero, so the end
    // it returns bounds the string. Fixed(1.5, 4) gives "1.5000".
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    return std::string(buffer, end);
}

sc::SchrsMeasurements StoredMeasurements()
{
    sc::SchrsMeasurements m;
    m.note = sv::GetSetting(kSection, "note", "F18").substr(0, kNoteWidth);
    for (const MeasurementField& f : kFields) {
        m.*f.value = sv::TextToReal(sv::GetSetting(kSection, f.key, f.defaultValue));
    }
    m.noJib = sv::TextToReal(sv::GetSetting(kSection, "nojib", "0")) != 0;
    // Done only for the stored value; a crew count typed into the window is passed to the
    // calculation as it stands.
    m.WC = sc::NormalisedCrewCount(m.WC);
    return m;
}

void StoreMeasurements(const sc::SchrsMeasurements& m)
{
    sv::PutSetting(kSection, "note", m.note);
    for (const MeasurementField& f : kFields) {
        sv::PutSetting(kSection, f.key, sv::NumberText(m.*f.value));
    }
    sv::PutSetting(kSection, "nojib", m.noJib ? "1" : "0");
}

void LoadMeasurements(sv::Window& w, const sc::SchrsMeasurements& m)
{
    w.setText("NOTE", m.note);
    for (const MeasurementField& f : kFields) {
        w.setText(f.control, sv::NumberText(m.*f.value));
    }
    w.setChecked("NOJIB", m.noJib);
}

sc::SchrsMeasurements ShownMeasurements(const sv::Window& w)
{
    sc::SchrsMeasurements m;
    m.note = w.text("NOTE").substr(0, kNoteWidth);
    for (const MeasurementField& f : kFields) {
        m.*f.value = sv::TextToReal(w.text(f.control));
    }
    m.noJib = w.checked("NOJIB");
    return m;
}

void Calculate(sv::Window& w)
{
    const sc::SchrsResult r = sc::CalculateSchrs(ShownMeasurements(w), km::series::kProgramVersion);
    const std::array<std::pair<const char*, double>, 10> shown{{
        {"IL", r.L},
        {"IA", r.A},
        {"IM", r.M},
        {"IME", r.ME},
        {"IJ", r.J},
        {"IJE", r.JE},
        {"IHMOM", r.HMOM},
        {"IRMOM", r.RMOM},
        {"IW", r.W},
        {"IPOWFAC", r.POWFAC},
    }};
    // The intermediate values are shown even when no rating results, so the user can see how far
    // the measurements led.
    for (const auto& [control, value] : shown) {
        w.setText(control, Fixed(value, 4));
    }
    if (r.valid) {
        w.setText("II", Fixed(r.rating, 6));
        w.setText("I", Fixed(r.rounded, 3));
    } else {
        // Cleared so that the rating of an earlier calculation does not stay beside the message.
        w.setText("II", "");
        w.setText("I", "No rating: check the measurements");
    }
    w.setText("S", r.workings);
}

void ApplyPreset(sv::Window& w, std::string_view note)
{
    const sc::SchrsPreset* preset = sc::FindSchrsPreset(note);
    if (preset == nullptr) {
        return;
    }
    // Starts from what the window shows, so a measurement the preset does not set keeps its
    // present entry.
    sc::SchrsMeasurements m = ShownMeasurements(w);
    sc::ApplySchrsPreset(*preset, m);
    LoadMeasurements(w, m);
    // Must follow LoadMeasurements, because Calculate reads the measurements back from the
    // window's entries.
    Calculate(w);
}

} // namespace

void RatingCalculator()
{
    sv::Window w("WinRatingCalculator");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadMeasurements(w, StoredMeasurements());
            w.focus("NOTE");
            break;
        case EventKind::Accepted:
            if (ev.control == "ICALC") {
                Calculate(w);
            }
            for (const auto& [button, note] : kPresetButtons) {
                if (ev.control == button) {
                    ApplyPreset(w, note);
                }
            }
            break;
        case EventKind::CloseWindow:
            // Saved on closing only, while the entries can still be read. The window has no OK or
            // Cancel branch, so whatever is shown at that moment, a preset's values included, is
            // offered next time.
            StoreMeasurements(ShownMeasurements(w));
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
