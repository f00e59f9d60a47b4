#pragma once

// How a Calc names the profile folder it runs on: by its argument "-env:UserInstallation=" and the
// folder's "file://" address (which the bridge gives it, and which Calc writes into its locks).

#include <filesystem>
#include <string>

namespace kmhelper {

inline constexpr char kProfileArgument[] = "-env:UserInstallation=";

// The folder of a "file://" address ("%20" and the like decoded); blank for any other address.
std::string PathOfFileAddress(const std::string& address);

// Whether a program's argument is exactly the profile argument of a Calc on `profile`: the same
// folder, however its address is spelt. An argument that merely holds the folder's path (a file
// in it, a name that begins like it) is not.
bool IsProfileArgument(const std::string& arg, const std::filesystem::path& profile);

} // namespace kmhelper
