/*
 * Wraps the standard library's path calls, converting names on the way in and out and reporting
 * failures through the return values.
 */
#include "platform/shell/folders.h"

#include <filesystem>
#include <system_error>

#include "platform/files/file_system.h"

namespace platform::shell {

namespace fs = std::filesystem;

std::string FullPath(std::string_view path)
{
    if (path.empty()) {
        return {};
    }
    std::error_code error;
    const fs::path full = fs::absolute(files::ToNativePath(path), error);
    if (error) {
        return std::string(path);
    }
    // Normalised as text only, without following links: "../c" in "/a/b" becomes "/a/c".
    return files::FromNativePath(full.lexically_normal());
}

std::string CurrentFolder()
{
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? std::string() : files::FromNativePath(here);
}

bool SetCurrentFolder(std::string_view folder)
{
    std::error_code error;
    fs::current_path(files::ToNativePath(folder), error);
    return !error;
}

} // namespace platform::shell
