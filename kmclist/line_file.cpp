#include "kmclist/line_file.h"

#include "kmclist/series_reader.h"
#include "platform/files/codepage.h"
#include "platform/files/file_io.h"

namespace kmclist {

platform::files::FileError WriteLineFile(const std::string& path, const std::vector<std::string>& lines,
                                         LineFileKind kind)
{
    // The page's name is the program's own (Competitors.htm beside the series): never followed
    // through a link, never put over anything but the user's own file. The list's name is the user's.
    platform::files::OutputFile file;
    const auto namedBy =
        kind == LineFileKind::Page ? platform::files::NamedBy::Program : platform::files::NamedBy::User;
    if (auto error = file.create(path, namedBy); error.failed()) {
        return error;
    }
    std::string bytes;
    for (const std::string& line : lines) {
        if (kind == LineFileKind::Csv) {
            bytes += line;
        } else {
            const auto end = line.find_last_not_of(' ');
            bytes += platform::files::Cp1252ToUtf8(end == std::string::npos ? std::string() : line.substr(0, end + 1));
        }
        bytes += "\r\n";
    }
    if (auto error = file.write(bytes); error.failed()) {
        return error;
    }
    // The file looked at is the one the rename replaces: the one `path` stood for at create.
    return file.commit(
        [&file](const platform::files::OutputFile::Written&) { return !IsSeriesFile(file.foundName()); });
}

} // namespace kmclist
