#pragma once

// A name followed once, the way the system follows it for this user, to the folder entry it stands
// for: the folder that holds the entry, open, and the entry's name in it. Whatever happens to the
// names on the way afterwards (a link pointed elsewhere, a folder renamed), every later step of a
// writer (its new file, its looks at the target, its rename) works on that folder and that entry.

#include "platform/files/file_error.h"

#include <filesystem>
#include <string>

namespace platform::files {

class FoundEntry {
public:
    // Whether the last part of the name is followed when it is a link: a name the user gave is
    // (where the system follows it, to the file it stands for); a name the program chose for a file
    // of its own making is not (the link itself is what stands at the name).
    enum class Leaf { Followed, AsItIs };

    FoundEntry() = default;
    ~FoundEntry();
    FoundEntry(FoundEntry&& other) noexcept;
    FoundEntry& operator=(FoundEntry&& other) noexcept;
    FoundEntry(const FoundEntry&) = delete;
    FoundEntry& operator=(const FoundEntry&) = delete;

    // Follows `name` one part at a time on open folders, as the system walks it for this user. A link
    // is followed by its text, read from the folder it lies in and walked from there, so that no name
    // grows longer on the way than the ones the system itself walks: a link on the way whoever made
    // it (the system's protection of links in shared folders covers the last part of a name only),
    // a link at the last part only once the system has said that it follows it for this user (its
    // protection and its loops stand). Every link counts towards the system's limit of 40; the
    // system's own links (/proc) it follows itself. A link to nothing yet names the entry it would
    // make. The system's refusal otherwise (a folder on the way
    // that is missing or may not be searched, a link it will not follow, too many links).
    FileError find(const std::filesystem::path& name, Leaf leaf);

    bool found() const { return folder_ >= 0; }
    // The same entry, its folder open anew (a second descriptor), for a step of its own.
    FoundEntry duplicate() const;
    // The folder that holds the entry (opened O_PATH: for the *at calls and to open it anew).
    int folder() const { return folder_; }
    // The entry's name in that folder (native bytes).
    const std::string& leaf() const { return leaf_; }
    // A name of the entry as the links' texts join onto the names of the folders they lie in (so a
    // ".." in a link's text stays, as the system takes it from the folder a linked folder stands
    // for); where that grows past what the system takes, the folder's own present name is used.
    const std::filesystem::path& text() const { return text_; }
    // A name that reaches this very entry through the open folder, however the names on the way
    // change, for as long as this object lives.
    std::filesystem::path reachingName() const;
    // Whether the entry is a link of the system's own (/proc/self/fd/1, which /dev/stdout names)
    // that stands for a file already open, a pipe or a terminal say, or a file removed since: such a
    // name is opened as the system opens it and written in place, never replaced by another file.
    bool opensInPlace() const { return inPlace_; }

private:
    void close();

    int folder_ = -1;
    std::string leaf_;
    std::filesystem::path text_;
    bool inPlace_ = false;
};

} // namespace platform::files
