#include "kmclist/line_file.h"

#include "kmclist/series_reader.h"
#include "platform/files/codepage.h"
#include "platform/files/file_io.h"

namespace kmclist {

platform::files::FileError WriteLineFile(const std::string& path, const std::vector<std::string>& lines,
                                         LineFileKind kind)
{
    platform::files::OutputFile file;
    if (auto error = file.create(path); error.failed()) {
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
    return file.commit([&file](const platform::files::FileStamp&) { return !IsSeriesFile(file.foundName()); });
}

} // namespace kmclist
