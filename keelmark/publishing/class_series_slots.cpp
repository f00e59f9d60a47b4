/*
 * Keeps numbered series-file slots in the settings, checks that their files exist and reads each
 * class's competitors out of them. LoadSlots and StoreSlots build the same keys, counted from 1,
 * so a change to one must be made in the other. ReadClassSeries works through the shared series
 * tables, which is why it first sets the open series aside and puts it back before returning.
 */
#include "keelmark/publishing/class_series_slots.h"

#include <utility>

#include "keelmark/exchange/series_merge.h"
#include "keelmark/series/set_aside_series.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

std::string Numbered(const char* prefix, std::size_t n)
{
    return prefix + std::to_string(n);
}

} // namespace

std::vector<SeriesSlot> LoadSlots(const std::string& section, std::size_t count, bool captions)
{
    std::vector<SeriesSlot> slots(count);
    for (std::size_t i = 0; i < count; ++i) {
        slots[i].file = sv::GetSetting(section, Numbered("f", i + 1), "");
        if (captions) {
            slots[i].caption = sv::GetSetting(section, Numbered("c", i + 1), "");
        }
        // A missing entry reads as "0", so a slot that was never stored counts as in use.
        slots[i].ignored = sv::TextToReal(sv::GetSetting(section, Numbered("if", i + 1), "0")) != 0;
    }
    return slots;
}

void StoreSlots(const std::string& section, const std::vector<SeriesSlot>& slots, bool captions)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        sv::PutSetting(section, Numbered("f", i + 1), slots[i].file);
        if (captions) {
            sv::PutSetting(section, Numbered("c", i + 1), slots[i].caption);
        }
        sv::PutSetting(section, Numbered("if", i + 1), slots[i].ignored ? "1" : "0");
    }
}

std::string MissingFilesText(const std::vector<SeriesSlot>& slots)
{
    std::string missing;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SeriesSlot& s = slots[i];
        if (s.ignored || sv::IsBlank(s.file) || platform::files::FileExists(sv::Clip(s.file))) {
            continue;
        }
        // The number is the slot's place from 1, with the skipped slots counted: if slot 1 is
        // ignored and the files of slots 2 and 4 are missing, the list reads "2,4".
        missing += (missing.empty() ? "" : ",") + std::to_string(i + 1);
    }
    return missing.empty() ? std::string() : sv::Translate("These files do not exist: ") + missing;
}

std::string SlotFileName(const std::string& file)
{
    const std::string clipped = sv::Clip(file);
    // A blank name stays blank, so that an unused slot does not become ".blw"; "cadet" becomes
    // "cadet.blw".
    if (clipped.empty() || sv::FileNameOf("", clipped).find('.') != std::string::npos) {
        return clipped;
    }
    return clipped + ".blw";
}

std::vector<ClassSeries> ReadClassSeries(const std::vector<SeriesSlot>& slots)
{
    se::SetAsideSeries open;
    std::vector<ClassSeries> classes;
    for (const SeriesSlot& s : slots) {
        if (s.ignored) {
            continue;
        }
        // The file is appended to the tables, so what the slot before left there, even after a
        // failed read, has to go first.
        se::COMQ.free();
        se::RACQ.free();
        se::RESQ.free();
        ClassSeries c{sv::Clip(s.caption), se::Table<se::ComRecord>(se::ComByHandle)};
        if (!sv::IsBlank(s.file) && km::exchange::AppendSeriesFile(sv::Clip(s.file)) == 0) {
            // The swap gives the class the filled table and leaves COMQ the new, empty one, which
            // is ordered by ComByHandle as well.
            std::swap(c.competitors, se::COMQ);
        }
        classes.push_back(std::move(c));
    }
    open.PutBack();
    return classes;
}

} // namespace km::publishing
