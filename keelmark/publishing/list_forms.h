#pragma once

// The printed lists that a race office fills in or pins up: the competitor list and the populated
// sign on/off list (one row per competitor), and the form sheets (an empty ruled table, or note
// paper). Each form keeps its choices as series options, named here, and has an options window of
// its own; all of them share one options window procedure (list_options_window.h).

#include <string>
#include <string_view>

namespace km::publishing {

struct ListForm {
    std::string_view form;         // the form's name in the page ("entry", "onoff")
    std::string_view windowKey;    // its options window
    std::string_view titleKey;     // series options; blank: the form has none
    std::string_view columnsKey;   // the extra (or ruled) columns' headings, comma-separated
    std::string_view rowsKey;      // the ruled rows (form sheets only)
    std::string_view notesKey;     // notes printed before the table
    std::string_view pathKey;      // the page file remembered for the form
    std::string_view prefix;       // of the default page file's name
    std::string_view notesControl; // the window's notes text box
    bool competitors = false;      // a row per competitor, chosen by the shared selection
};

// The form of a name as the template commands pass it (leading and trailing blanks and case
// ignored); nullptr when no form has it.
const ListForm* FindListForm(std::string_view form);

// The shared competitor selection of the competitor lists.
inline constexpr std::string_view kListSelectionKey = "serentrypacked";

// A series option's value as text, and an assignment to it (a text cut at its width, a number read
// as a whole number). A blank key stands for a choice the form does not have: blank, and left alone.
std::string ListOptionText(std::string_view key);
void SetListOptionText(std::string_view key, std::string_view value);

} // namespace km::publishing
