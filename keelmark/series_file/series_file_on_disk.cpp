#include "keelmark/series_file/series_file_on_disk.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_stamp.h"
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

// Looks at the file, and asks the user when someone else wrote it. `agreed` is the file the user
// agreed to replace, which a Yes sets.
Replacing AskToReplace(const std::string& name, std::optional<platform::files::FileStamp>& agreed)
{
    const OnDisk& remembered = Remembered();
    if (remembered.name != name) {
        return Replacing::Freely; // nothing known of the file: nothing to compare
    }
    const platform::files::FileStamp now = platform::files::StampOfFile(name);
    if (!now.present || now == remembered.stamp || now == agreed) {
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
long SaveAndRemember(const std::string& name, const std::function<bool()>& mayReplace)
{
    platform::files::FileStamp written;
    const long result =
        SaveSeries(name, kModeSeriesFile, [&written, &mayReplace](const platform::files::FileStamp& ours) {
            written = ours;
            return mayReplace();
        });
    if (result == 0) {
        Remembered() = {sv::Trimmed(name), written};
    }
    return result;
}

} // namespace

void RememberSeriesFile(const std::string& fileName)
{
    OnDisk& remembered = Remembered();
    remembered.name = sv::Trimmed(fileName);
    remembered.stamp = platform::files::StampOfFile(remembered.name);
}

const std::string& RememberedSeriesFile()
{
    return Remembered().name;
}

void ForgetSeriesFile()
{
    Remembered() = OnDisk{};
}

long SaveOverSeriesFile(const std::string& fileName)
{
    const std::string name = sv::Trimmed(fileName);
    std::optional<platform::files::FileStamp> agreed;
    if (!sv::IsBlank(name) && AskToReplace(name, agreed) == Replacing::Kept) {
        return kNotReplaced;
    }
    // A question asked once the new file is written runs the window's loop, where a helper may
    // change the series: after a Yes there the new file is dropped and the series written anew, to
    // be looked at once more before it takes the file's place.
    for (;;) {
        bool writeAgain = false;
        const long result = SaveAndRemember(name, [&name, &agreed, &writeAgain] {
            const Replacing replacing = AskToReplace(name, agreed);
            writeAgain = replacing == Replacing::Agreed;
            return replacing == Replacing::Freely;
        });
        if (!writeAgain) {
            return result;
        }
    }
}

long SaveSeriesAsFile(const std::string& fileName)
{
    return SaveAndRemember(fileName, [] { return true; });
}

} // namespace km::series_file
