#include "platform/files/whole_file.h"

#include "platform/files/file_io.h"

namespace platform::files {

FileError ReadWholeFile(std::string_view name, std::string& bytes)
{
    bytes.clear();
    InputBytes file;
    if (const FileError opened = file.open(name); opened.failed()) {
        return opened;
    }
    for (std::string_view part = file.buffered(); !part.empty(); part = file.buffered()) {
        bytes += part;
        file.skip(part.size());
    }
    return file.error();
}

} // namespace platform::files
