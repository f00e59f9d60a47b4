/*
 * Moves a scoring system's settings between its record and the editor window, driven by one table
 * that pairs each control with a record field and a way of editing it. LoadSystemFields fills the
 * controls from the record and StoreSystemFields writes them back, both walking the whole table.
 * The way of editing decides the conversion in each direction, so the two switches must be changed
 * together. Neither function keeps any state or saves the record to a list; that is left to the
 * caller.
 */
#include "keelmark/editing/scoring_system_fields.h"

#include <array>
#include <span>
#include <string>

#include "keelmark/editing/scoring_choices.h"
#include "keelmark/services/text.h"
#include "seriesrecords/field_text.h"

namespace km::editing {

namespace {

namespace se = km::series;
using km::services::Clip;

// Each kind needs a case in both LoadSystemFields and StoreSystemFields. YesNo and Flag look alike
// in the window but differ in the record: one is a text, the other a number.
enum class Edit {
    Text,   // an entry or multi-line text
    YesNo,  // a check box over a "Yes"/"No" text
    Flag,   // a check box over a number 1/0
    Number, // a spin box over a number, or over a text that holds one (non-numeric loads as 0)
    Option, // radios over the values of a choice list
};

struct FieldControl {
    const char* control;
    // An index into se::ScrFields(), found from the field's label by F.
    int field; // record index
    Edit edit;
    std::size_t width = 0;                          // texts edited narrower than their field; 0 the field's
    // Must be set for every Option row, because loading and storing call it without a test; the
    // other kinds leave it null.
    std::span<const Choice> (*choices)() = nullptr; // options
};

constexpr int F(const char* label)
{
    return se::ScrFieldIndex(label);
}

// A setting is loaded and stored only if it has a row here. The kind must suit the field's type:
// Flag goes through asLong, Text, YesNo and Option through setText, and Number looks at the type
// and handles both.
const std::array kFieldControls{
    // Race scoring
    FieldControl{"POINTSSYSTEM", F("POINTSSYSTEM"), Edit::Option, 0, &PointsSystemChoices},
    FieldControl{"CUSTOMPOINTS", F("CUSTOMPOINTS"), Edit::Text, 100},
    FieldControl{"LOWPOINTFORMULA", F("LOWPOINTFORMULA"), Edit::Text},
    FieldControl{"CUSTOMHIGHPOINTS", F("CUSTOMHIGHPOINTS"), Edit::Text},
    FieldControl{"HIGHPOINTFORMULA", F("HIGHPOINTFORMULA"), Edit::Text},
    FieldControl{"RACETIES", F("RACETIES"), Edit::Option, 20, &RaceTieChoices},
    FieldControl{"POINTSPLACES", F("POINTSPLACES"), Edit::Number},
    FieldControl{"LOWWEIGHT", F("LOWWEIGHT"), Edit::YesNo},
    FieldControl{"SUPPRESSZERO", F("SUPPRESSZERO"), Edit::YesNo},
    FieldControl{"FLIGHTS", F("FLIGHTS"), Edit::YesNo},
    FieldControl{"TIE2STARTS", F("TIE2STARTS"), Edit::YesNo},
    // Series scoring
    FieldControl{"TIE0", F("TIE0"), Edit::YesNo},
    FieldControl{"TIE1", F("TIE1"), Edit::YesNo},
    FieldControl{"INCLUDEDISCARDS", F("INCLUDEDISCARDS"), Edit::YesNo},
    FieldControl{"TIE2", F("TIE2"), Edit::YesNo},
    FieldControl{"TIE2BACK", F("TIE2BACK"), Edit::YesNo},
    FieldControl{"POINTSACCUMULATION", F("POINTSACCUMULATION"), Edit::Option, 0, &PointsAccumulationChoices},
    FieldControl{"DISCARDLIST", F("DISCARDLIST"), Edit::Text},
    FieldControl{"QUALPROFILE", F("QUALPROFILE"), Edit::Text},
    // Rating system
    FieldControl{"RATINGMODE", F("RATINGMODE"), Edit::Option, 20, &RatingModeChoices},
    FieldControl{"UPDATERATINGS", F("UPDATERATINGS"), Edit::YesNo},
    FieldControl{"BACKCALCPERCENT", F("BACKCALCPERCENT"), Edit::Number},
    FieldControl{"EXCELLINK", F("EXCELLINK"), Edit::Flag},
    FieldControl{"EXCELLASTRACE", F("EXCELLASTRACE"), Edit::Flag},
    FieldControl{"CUSTOMTEMPLATE", F("CUSTOMTEMPLATE"), Edit::Text},
    FieldControl{"EXPR", F("EXPR"), Edit::Text, 100},
    FieldControl{"EXPR2", F("EXPR2"), Edit::Text, 100},
    FieldControl{"EXPR3", F("EXPR3"), Edit::Text, 100},
    FieldControl{"RATSYSA", F("RATSYSA"), Edit::Text},
    FieldControl{"RATSYSB", F("RATSYSB"), Edit::Text},
    FieldControl{"WINDINDEXEDA", F("WINDINDEXEDA"), Edit::Text},
    FieldControl{"WINDINDEXEDB", F("WINDINDEXEDB"), Edit::Text},
    FieldControl{"WINDSTRENGTHS", F("WINDSTRENGTHS"), Edit::Text},
    // Medal race
    FieldControl{"MEDAL", F("MEDAL"), Edit::YesNo},
    FieldControl{"MEDALMAX", F("MEDALMAX"), Edit::Number},
    FieldControl{"MEDALRACE", F("MEDALRACE"), Edit::Number},
    FieldControl{"MEDALYESNOTDISCARDABLE", F("MEDALYESNOTDISCARDABLE"), Edit::YesNo},
    FieldControl{"MEDALYESMULTIPLY", F("MEDALYESMULTIPLY"), Edit::YesNo},
    FieldControl{"MEDALYESTIE", F("MEDALYESTIE"), Edit::YesNo},
    FieldControl{"MEDALNONOTDISCARDABLE", F("MEDALNONOTDISCARDABLE"), Edit::YesNo},
    FieldControl{"MEDALNOMULTIPLY", F("MEDALNOMULTIPLY"), Edit::YesNo},
    FieldControl{"MEDALNOTIE", F("MEDALNOTIE"), Edit::YesNo},
    // App LE
    FieldControl{"FINALS", F("FINALS"), Edit::YesNo},
    FieldControl{"FINALSFIRST", F("FINALSFIRST"), Edit::Number},
    FieldControl{"TIEFINALS", F("TIEFINALS"), Edit::YesNo},
    FieldControl{"FINALSSTICKYQ", F("FINALSSTICKYQ"), Edit::YesNo},
    FieldControl{"FINALSDISCARDP", F("FINALSDISCARDP"), Edit::Text},
    FieldControl{"FINALSDISCARDMIN", F("FINALSDISCARDMIN"), Edit::Text},
    // Notes
    FieldControl{"NOTES", F("NOTES"), Edit::Text},
    // Inherit boxes
    FieldControl{"FOLLOWCODES", F("FOLLOWCODES"), Edit::Flag},
    FieldControl{"FOLLOWRATINGSYSTEM", F("FOLLOWRATINGSYSTEM"), Edit::Flag},
    FieldControl{"FOLLOWRATINGMODE", F("FOLLOWRATINGMODE"), Edit::Flag},
    FieldControl{"FOLLOWPOINTSSYSTEM", F("FOLLOWPOINTSSYSTEM"), Edit::Flag},
    FieldControl{"FOLLOWCOEFFICIENTS", F("FOLLOWCOEFFICIENTS"), Edit::Flag},
    FieldControl{"FOLLOWCUSTOMEXPRS", F("FOLLOWCUSTOMEXPRS"), Edit::Flag},
    FieldControl{"FOLLOWSERIESTIES", F("FOLLOWSERIESTIES"), Edit::Flag},
    FieldControl{"FOLLOWOVERALLPOINTS", F("FOLLOWOVERALLPOINTS"), Edit::Flag},
    FieldControl{"FOLLOWDISCARDS", F("FOLLOWDISCARDS"), Edit::Flag},
    FieldControl{"FOLLOWRACETIES", F("FOLLOWRACETIES"), Edit::Flag},
    FieldControl{"FOLLOWFLIGHTS", F("FOLLOWFLIGHTS"), Edit::Flag},
    FieldControl{"FOLLOWPOINTSPLACES", F("FOLLOWPOINTSPLACES"), Edit::Flag},
    FieldControl{"FOLLOWQUALIFICATION", F("FOLLOWQUALIFICATION"), Edit::Flag},
    FieldControl{"FOLLOWCHAMP", F("FOLLOWCHAMP"), Edit::Flag},
    FieldControl{"FOLLOWMEDAL", F("FOLLOWMEDAL"), Edit::Flag},
};

const se::ScrFieldInfo& Field(const FieldControl& c)
{
    return se::ScrFields()[static_cast<std::size_t>(c.field)];
}

// The result refers into the given record instead of holding a copy, which is how
// StoreSystemFields writes to it although the parameter is const here.
platform::tables::FieldRef Ref(const FieldControl& c, const se::ScrRecord& system)
{
    return Field(c).desc.of(system);
}

// EXPR has a width of 100 in the table, so it is edited at 100 characters; NOTES has 0 and gets
// the full width of its field.
std::size_t EditWidth(const FieldControl& c, const platform::tables::FieldRef& ref)
{
    return c.width != 0 ? c.width : ref.width;
}

// A text box's text as the saved series file gives it back (seriesrecords/field_text.h), as far as the
// box edits it: a tab or a Ctrl-Z pasted into a formula, the discard list or the notes is left out, a
// line break in a one-line text reads as a blank and the notes keep their lines.
std::string EnteredText(const platform::ui::Window& w, const FieldControl& c, const platform::tables::FieldRef& ref)
{
    const std::string text = w.text(c.control);
    // The text is first converted, then cut, then clipped, so the limit counts the characters left
    // after conversion, and clipping sees the end of the text that is really kept. Of 120 ordinary
    // characters entered for EXPR the first 100 remain. A text shorter than the limit passes
    // whole.
    return Clip((Field(c).multiLine ? seriesrecords::MultiLineTextAsRead(text) : seriesrecords::TextAsRead(text))
                    .substr(0, EditWidth(c, ref)));
}

} // namespace

// Overwrites every control in the table, so anything typed and not yet stored is lost. The record
// itself is only read.
void LoadSystemFields(platform::ui::Window& w, const se::ScrRecord& system)
{
    for (const FieldControl& c : kFieldControls) {
        const platform::tables::FieldRef ref = Ref(c, system);
        const bool number = ref.type == platform::tables::FieldType::Long;
        // Only text fields are read as text; for a number the string stays empty and the cases
        // below use asLong.
        const std::string text = number ? std::string() : Clip(ref.asText().str());
        switch (c.edit) {
        case Edit::Text:
            // Only a one-line entry gets a picture, such as "s100" for a width of 100, which
            // limits typing. Other text controls are limited by the cut on loading and again in
            // EnteredText.
            if (w.kind(c.control) == platform::ui::ControlKind::Entry) {
                w.setPicture(c.control, "s" + std::to_string(EditWidth(c, ref)));
            }
            w.setText(c.control, text.substr(0, EditWidth(c, ref)));
            break;
        case Edit::YesNo:
            w.setChecked(c.control, km::services::IsYes(text));
            break;
        case Edit::Flag:
            // Any number other than 0 shows as checked, while storing writes exactly 1 or 0.
            w.setChecked(c.control, ref.asLong() != 0);
            break;
        case Edit::Number:
            // A text is converted to a real and loses its fraction in the cast, so "2.5" shows as
            // 2; a numeric field goes to the spin box directly.
            w.setValue(c.control, number ? ref.asLong() : static_cast<int>(km::services::TextToReal(text)));
            break;
        case Edit::Option:
            // A text that matches no choice gives 0, so no radio is chosen and the unknown value
            // is not shown as one of the offered ones.
            w.setValue(c.control, ChoiceNumber(c.choices(), text));
            break;
        }
    }
}

// Writes into the given record only. Fields without a row in the table keep their contents, so the
// record passed in should already hold the system being edited.
void StoreSystemFields(const platform::ui::Window& w, se::ScrRecord& system)
{
    for (const FieldControl& c : kFieldControls) {
        const platform::tables::FieldRef ref = Ref(c, system);
        switch (c.edit) {
        case Edit::Text:
            ref.setText(EnteredText(w, c, ref));
            break;
        case Edit::YesNo:
            ref.setText(km::services::YesNo(w.checked(c.control)));
            break;
        case Edit::Flag:
            ref.asLong() = w.checked(c.control) ? 1 : 0;
            break;
        case Edit::Number:
            // The same test as on loading: a numeric field takes the value itself, a text field
            // its decimal digits, so 3 is stored as "3".
            if (ref.type == platform::tables::FieldType::Long) {
                ref.asLong() = w.value(c.control);
            } else {
                ref.setText(std::to_string(w.value(c.control)));
            }
            break;
        case Edit::Option:
            // With no radio chosen the value is empty and the field is left as it was. Together
            // with the 0 on loading, this lets a value that no radio offers survive an edit of the
            // other settings.
            if (const std::string_view value = ChoiceValue(c.choices(), w.value(c.control)); !value.empty()) {
                ref.setText(value);
            }
            break;
        }
    }
}

} // namespace km::editing
