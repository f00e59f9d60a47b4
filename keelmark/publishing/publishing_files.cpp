/*
 * Builds paths below the program folder and reads publishing's text files one cleaned line at a
 * time, keeping the outcome of the last open or read for the caller.
 */
#include "keelmark/publishing/publishing_files.h"

#include "keelmark/services/file_names.h"
#include "keelmark/services/text.h"

namespace km::publishing {

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path = km::services::Clip(folder);
    // An empty folder adds no slash, so the name stays relative instead of pointing at the root.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return path + std::string(name);
}

std::string ProgramSubfolder(std::string_view name)
{
    return JoinPath(km::services::ProgramFolder(), name);
}

bool LineFile::open(std::string_view path)
{
    error_ = reader_.open(km::services::Clip(path));
    return !error_.failed();
}

bool LineFile::next(std::string& line)
{
    const bool read = reader_.next(line);
    // End of file and a failed read both return false; this copy lets readFailed() tell them
    // apart.
    error_ = reader_.error();
    if (read) {
        // Control characters go first: a CR left at the end would keep Clip from reaching the
        // blanks before it.
        km::services::StripControlChars(line, false);
        line = km::services::Clip(line);
    }
    return read;
}

bool LineFile::notFound() const
{
    return error_.code == platform::files::kFileNotFound || error_.code == platform::files::kPathNotFound;
}

} // namespace km::publishing
