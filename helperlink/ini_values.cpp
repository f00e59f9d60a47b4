/*
 * Looks up a helper's settings by joining folder and file name and opening the store read-only for
 * each value asked, so nothing is kept between calls.
 */
#include "helperlink/ini_values.h"

#include "platform/files/file_system.h"
#include "platform/store/ini_store.h"

namespace helperlink {
namespace {

std::string PathIn(const std::string& folder, const std::string& file)
{
    // "/a" and "/a/" both give "/a/file"; an empty folder leaves the name as it is.
    return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

} // namespace

std::string IniValue(const std::string& folder, const std::string& file, const std::string& section,
                     const std::string& key, const std::string& fallback)
{
    const platform::store::IniStore store(PathIn(folder, file), {.readOnly = true});
    const auto value = store.read(section.substr(0, 20), key.substr(0, 30));
    return (value ? *value : fallback).substr(0, 255);
}

bool IniFileExists(const std::string& folder, const std::string& file)
{
    return platform::files::FileExists(PathIn(folder, file));
}

} // namespace helperlink
