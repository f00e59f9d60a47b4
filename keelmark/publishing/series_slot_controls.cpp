/*
 * Moves series slots between a vector and the numbered controls of a window. ShowSlots and
 * TakeSlots are mirror images and must be given the same captions flag. BrowseButtonSlot turns a
 * pressed button into a slot number for BrowseSlotFile, which edits only the window, so a chosen
 * file reaches the vector at the next TakeSlots.
 */
#include "keelmark/publishing/series_slot_controls.h"

#include "keelmark/exchange/series_file_choice.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

std::string Control(const char* prefix, std::size_t slot)
{
    return prefix + std::to_string(slot);
}

} // namespace

void ShowSlots(platform::ui::Window& w, const std::vector<SeriesSlot>& slots, bool captions)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        w.setText(Control("F", i + 1), slots[i].file);
        if (captions) {
            w.setText(Control("C", i + 1), slots[i].caption);
        }
        w.setChecked(Control("IF", i + 1), slots[i].ignored);
    }
}

// The vector's size decides how many rows are read; it is never resized here. Without captions the
// stored captions stay as they were.
void TakeSlots(const platform::ui::Window& w, std::vector<SeriesSlot>& slots, bool captions)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].file = w.text(Control("F", i + 1));
        if (captions) {
            slots[i].caption = w.text(Control("C", i + 1));
        }
        slots[i].ignored = w.checked(Control("IF", i + 1));
    }
}

int BrowseButtonSlot(const std::string& control, std::size_t slots)
{
    for (std::size_t slot = 1; slot <= slots; ++slot) {
        // The buttons of slots 11 and 12 are numbered 13 and 14.
        const std::size_t button = slot <= 10 ? slot : slot + 2;
        // With 12 slots, BUTTON13 matches at slot 11 (11 + 2), while BUTTON11 matches nothing and
        // gives 0.
        if (control == Control("BUTTON", button)) {
            return static_cast<int>(slot);
        }
    }
    return 0;
}

void BrowseSlotFile(platform::ui::Window& w, int slot, const std::string& pathsKey, bool translated)
{
    // The slot counts from 1, so a 0 from BrowseButtonSlot must not be passed on.
    const std::string control = Control("F", static_cast<std::size_t>(slot));
    std::string file = w.text(control);
    const auto text = [translated](const std::string& english) {
        return translated ? km::services::Translate(english) : english;
    };
    if (km::exchange::ChooseSeriesFile(text("Add series"), text(km::exchange::kSeriesFileFilter), pathsKey, file)) {
        w.setText(control, file);
    }
}

} // namespace km::publishing
