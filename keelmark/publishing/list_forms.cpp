/*
 * Ties each printed list to the series options that hold its choices, and reads or writes those
 * options as text. A caller finds its form by name, then hands that form's keys to the two text
 * functions, which look the option up anew on each call. A blank key ends the call before the
 * lookup.
 */
#include "keelmark/publishing/list_forms.h"

#include <algorithm>

#include "keelmark/series/options.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

// The values are matched to the fields by position. Neighbouring fields share one type, so
// swapping two of them here or in ListForm still compiles but reads the wrong option.
constexpr ListForm kForms[] = {
    {"entry", "WinPublishEntryOptions", "serentrytitle", "serentrycolumns", "", "serentrynotes", "serentrypath",
     "entries_", "NOTES", true},
    {"poponoff", "WinPublishPopOnOffOptions", "serpoponofftitle", "serpoponoffcolumns", "", "serpoponoffnotes",
     "serpoponoffpath", "poponoff_", "NOTES", true},
    {"onoff", "WinPublishOnOffOptions", "seronofftitle", "seronoffcolumns", "seronoffrows", "seronoffnotes",
     "seronoffpath", "onoff_", "NOTES", false},
    {"decret", "WinPublishDecRetOptions", "serdecrettitle", "serdecretcolumns", "serdecretrows", "serdecretnotes",
     "serdecretpath", "decret_", "NOTES", false},
    {"decalt", "WinPublishDecAltOptions", "serdecalttitle", "serdecaltcolumns", "serdecaltrows", "serdecaltnotes",
     "serdecaltpath", "decalt_", "NOTES", false},
    {"notice", "WinPublishNoticeOptions", "sernoticetitle", "", "", "sernoticenotes", "sernoticepath", "notice_",
     "RTFNOTES", false},
};

const se::OptionDef& Option(std::string_view key)
{
    // Every key of the forms above is a series option; a key that is not would be a fault here.
    const se::OptionDef* option = se::FindSeriesOption(key);
    return *option;
}

} // namespace

const ListForm* FindListForm(std::string_view form)
{
    // The names in the table are lower case, so lowering the request is enough: " OnOff " finds
    // "onoff".
    const std::string name = sv::Lower(sv::Trimmed(form));
    const auto found =
        std::find_if(std::begin(kForms), std::end(kForms), [&name](const ListForm& f) { return f.form == name; });
    // The pointer leads into the constant table, so it stays valid and the caller must not free
    // it.
    return found == std::end(kForms) ? nullptr : &*found;
}

std::string ListOptionText(std::string_view key)
{
    return key.empty() ? std::string() : se::GetSeriesOption(Option(key));
}

void SetListOptionText(std::string_view key, std::string_view value)
{
    if (!key.empty()) {
        se::SetSeriesOption(Option(key), value);
    }
}

} // namespace km::publishing
