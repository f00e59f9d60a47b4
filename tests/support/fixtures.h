#pragma once

#include <string>

#include "tests/support/made_folder.h"

namespace km::test {

// Absolute path of a file under tests/fixtures/ ("series/club.blw").
std::string FixturePath(const std::string& relative);

// Reads a whole file as bytes; an empty string when it cannot be read.
std::string ReadBytes(const std::string& path);

// A fresh, empty folder under the system's temporary folder, removed when the object goes (or, in
// the child of a death test, when the child ends).
class TempDir {
public:
    TempDir();
    const std::string& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.path() + "/" + name; }

private:
    MadeFolder folder_;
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
