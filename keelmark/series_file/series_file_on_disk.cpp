#include "keelmark/series_file/series_file_on_disk.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_io.h"
#include "platform/files/file_stamp.h"
#include "platform/files/file_system.h"
#include "platform/pictures/pictures.h"

namespace km::series_file {
namespace {

namespace sv = km::services;
namespace pic = platform::pictures;

struct OnDisk {
    std::string name;
    platform::files::FileStamp stamp;
};

OnDisk& Remembered()
{
    static OnDisk remembered;
    return remembered;
}

// The file the open series was read short from, and what the load left out of it.
struct ReadShort {
    std::string name;
    std::string leftOut;
};

ReadShort& ReadShortFrom()
{
    static ReadShort readShort;
    return readShort;
}

// Whether a save to `name` would write over the file the series was read short from, by whatever
// name it is reached (a link, another hard name).
bool OverTheFileReadShort(const std::string& name)
{
    const ReadShort& readShort = ReadShortFrom();
    return !readShort.name.empty() && platform::files::SameFile(readShort.name, name);
}

// Asks before the series is written over the file it was read short from: what was left out would
// be lost for good. No is the default. True when the user agrees.
bool MayWriteOverTheFileReadShort(const std::string& name)
{
    if (!OverTheFileReadShort(name)) {
        return true;
    }
    return sv::Confirm(name + " " + sv::Translate("was read with records left out:") + " " + ReadShortFrom().leftOut +
                           "\r\n" +
                           sv::Translate("Saving this series over it replaces the whole file: what was left out is "
                                         "lost for good.") +
                           "\r\n" + sv::Translate("Save over it all the same?"),
                       sv::kDefaultNo) == 1;
}

// A save over the file read short was written, with the user's Yes: the file holds what the series
// holds, and nothing more of it can be lost.
void WrittenOverTheFileReadShort(const std::string& name)
{
    if (OverTheFileReadShort(name)) {
        ReadShortFrom() = ReadShort{};
    }
}

// When the file was last written, in local time as the program shows dates and times: the system's
// short date and time.
std::string ChangedAt(const platform::files::FileStamp& stamp)
{
    const auto seconds = static_cast<std::time_t>(stamp.modifiedSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int32_t day = pic::DateNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const std::int32_t time = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + 1;
    return pic::FormatDate(day, "@D17") + " " + pic::FormatTime(time, "@T7");
}

// What a save may do with the file.
enum class Replacing {
    Freely, // it is as this instance left it or as the user agreed to replace it, gone, or unknown
    Agreed, // someone else wrote it there, and the user agrees now to replace it
    Kept,   // someone else wrote it there, and the user keeps it
};

// Looks at the file, and asks the user when someone else wrote it: when it is neither the file
// `known` (the file as this instance last saw it there; none when the name was free) nor the one the
// user agreed to replace. `agreed` is the file the user agreed to replace, which a Yes sets.
Replacing AskToReplace(const std::string& name, const std::optional<platform::files::FileStamp>& known,
                       std::optional<platform::files::FileStamp>& agreed)
{
    // Inside the check of the new file's commit, the file looked at is the one its rename replaces,
    // however the name's links were pointed since.
    const std::string replaced = platform::files::FileBeingReplaced();
    const platform::files::FileStamp now = platform::files::StampOfFile(replaced.empty() ? name : replaced);
    if (!now.present || now == known || now == agreed) {
        return Replacing::Freely;
    }
    if (sv::Confirm(name + " " + sv::Translate("was changed by another program or another Keelmark at") + " " +
                    ChangedAt(now) + ", " + sv::Translate("after you opened or last saved it.") + "\r\n" +
                    sv::Translate("Replace it with this series?")) != 1) {
        return Replacing::Kept;
    }
    agreed = now;
    return Replacing::Agreed;
}

// Saves the series to `name`, asking `mayReplace` just before the new file takes the name, and
// remembers the new file's stamp: the file as it is once in place, whoever writes there after.
long SaveAndRemember(const std::string& name, const std::function<bool()>& mayReplace,
                     platform::files::HeldLock& whenHeld)
{
    platform::files::FileStamp written;
    const long result = SaveSeries(
        name, kModeSeriesFile,
        [&written, &mayReplace](const platform::files::OutputFile::Written& ours) {
            written = ours.stamp();
            return mayReplace();
        },
        &whenHeld);
    if (result == 0) {
        Remembered() = {sv::Trimmed(name), written};
    }
    return result;
}

// Saves the series over `name`, which replaces only the file `known` or one the user agrees to
// replace: any other file that stands there now, or comes while the series is written, is asked
// about first. One answer to a held folder stands for the whole save.
long SaveAsking(const std::string& name, const std::optional<platform::files::FileStamp>& known)
{
    if (!MayWriteOverTheFileReadShort(name)) {
        return kNotReplaced;
    }
    std::optional<platform::files::FileStamp> agreed;
    if (!sv::IsBlank(name) && AskToReplace(name, known, agreed) == Replacing::Kept) {
        return kNotReplaced;
    }
    platform::files::HeldLock whenHeld = platform::files::HeldLock::Refuse;
    // A question asked once the new file is written runs the window's loop, where a helper may
    // change the series: after a Yes there the new file is dropped and the series written anew, to
    // be looked at once more before it takes the file's place.
    for (;;) {
        bool writeAgain = false;
        const long result = SaveAndRemember(
            name,
            [&name, &known, &agreed, &writeAgain] {
                const Replacing replacing = AskToReplace(name, known, agreed);
                writeAgain = replacing == Replacing::Agreed;
                return replacing == Replacing::Freely;
            },
            whenHeld);
        if (!writeAgain) {
            if (result == 0) {
                WrittenOverTheFileReadShort(name);
            }
            return result;
        }
    }
}

} // namespace

void RememberSeriesFile(const std::string& fileName)
{
    OnDisk& remembered = Remembered();
    remembered.name = sv::Trimmed(fileName);
    remembered.stamp = platform::files::StampOfFile(remembered.name);
    ReadShortFrom() = ReadShort{};
}

void RememberSeriesFileReadShort(const std::string& leftOut)
{
    ReadShortFrom() = leftOut.empty() ? ReadShort{} : ReadShort{Remembered().name, leftOut};
}

const std::string& RememberedSeriesFile()
{
    return Remembered().name;
}

void ForgetSeriesFile()
{
    Remembered() = OnDisk{};
    ReadShortFrom() = ReadShort{};
}

long SaveOverSeriesFile(const std::string& fileName)
{
    const std::string name = sv::Trimmed(fileName);
    // Nothing known of a file saved by another name: nothing to compare it with.
    const OnDisk& remembered = Remembered();
    if (remembered.name != name) {
        return SaveAsking(name, platform::files::StampOfFile(name));
    }
    return SaveAsking(name, remembered.stamp);
}

long SaveSeriesAsFile(const std::string& fileName)
{
    // The file window has just agreed to replace what stands at the name now (or found it free):
    // only that file is replaced without asking.
    const platform::files::FileStamp chosen = platform::files::StampOfFile(fileName);
    return SaveAsking(fileName, chosen.present ? std::optional(chosen) : std::nullopt);
}

} // namespace km::series_file
