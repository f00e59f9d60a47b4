#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/made_folder.h"

namespace km::test {

// Absolute path of a file under tests/fixtures/ ("series/club.blw").
std::string FixturePath(const std::string& relative);

// Reads a whole file as bytes; an empty string when it cannot be read.
std::string ReadBytes(const std::string& path);
// Writes `bytes` as the whole file at `path`, made or replaced in place.
void WriteBytes(const std::string& path, std::string_view bytes);

// A fresh, empty folder under the system's temporary folder, removed when the object goes (or, in
// the child of a death test, when the child ends).
class TempDir {
public:
    TempDir();
    const std::string& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.path() + "/" + name; }

protected:
    explicit TempDir(const std::filesystem::path& parent);

private:
    MadeFolder folder_;
};

// A TempDir whose path stays short wherever the temporary folder lies, on the memory file system
// (MemoryFolder): for a test's local sockets (a socket's path holds at most 107 bytes) and the
// instance entries beside them, and for the names a test has the program keep in a field of fixed
// width.
class ShortTempDir : public TempDir {
public:
    ShortTempDir();
};

// Makes a folder the process's current folder while the object lives (files the program writes
// "here", such as the window documentation pages, land in it).
class CurrentFolderForTest {
public:
    explicit CurrentFolderForTest(const std::string& folder);
    ~CurrentFolderForTest();
    CurrentFolderForTest(const CurrentFolderForTest&) = delete;
    CurrentFolderForTest& operator=(const CurrentFolderForTest&) = delete;

private:
    std::string previous_;
};

} // namespace km::test
