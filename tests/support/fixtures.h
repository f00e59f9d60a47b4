#pragma once

#include <string>

namespace km::test {

// Absolute path of a file under tests/fixtures/ ("series/club.blw").
std::string FixturePath(const std::string& relative);

// Reads a whole file as bytes; an empty string when it cannot be read.
std::string ReadBytes(const std::string& path);

// A fresh, empty folder under the system's temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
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
