#include "platform/files/backup_file.h"

#include "platform/files/file_system.h"
#include "platform/files/temp_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// Whether the name that `at` stands for is free or holds the user's own regular file: the only names
// a backup takes. Anything else there is somebody's, or something, that a backup must not replace.
bool FreeOrUsersOwn(const FoundEntry& at)
{
    struct stat there {};
    if (::fstatat(at.folder(), at.leaf().c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    return detail::IsUsersOwnFile(there.st_mode, there.st_uid);
}

enum class SecondNameMade { Made, Taken, NotMade };

// Makes `to` a second name of the file `source` stands for, where that is the user's own regular
// file and `to` is free or the user's own regular file: the second name is made beside `to` and
// renamed over it, so that an old backup stays until the new one is whole. A second name of another
// user's file would stay that user's file, which the user could not remove again. NotMade where no
// second name can be made (another's file, no second names here), Taken where `to` came to hold
// something else meanwhile; `made` is the file that then stands at `to`.
SecondNameMade SecondName(const FoundEntry& source, const FoundEntry& to, FileIdentity& made)
{
    struct stat original {};
    if (::fstatat(source.folder(), source.leaf().c_str(), &original, AT_SYMLINK_NOFOLLOW) != 0 ||
        !detail::IsUsersOwnFile(original.st_mode, original.st_uid)) {
        return SecondNameMade::NotMade;
    }
    const int folder = to.folder();
    detail::RemoveLeftoverTemps(folder, to.leaf());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = detail::NewTempName(folder, to.leaf());
        if (::linkat(source.folder(), source.leaf().c_str(), folder, temp.c_str(), 0) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return SecondNameMade::NotMade; // no second names here (or none allowed): copied
        }
        struct stat there {};
        const bool taken = ::fstatat(folder, to.leaf().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        SecondNameMade result = SecondNameMade::Taken;
        if (!taken || detail::IsUsersOwnFile(there.st_mode, there.st_uid)) {
            const bool renamed =
                taken ? ::renameat(folder, temp.c_str(), folder, to.leaf().c_str()) == 0
                      : ::renameat2(folder, temp.c_str(), folder, to.leaf().c_str(), RENAME_NOREPLACE) == 0;
            result = renamed ? SecondNameMade::Made : SecondNameMade::NotMade;
        }
        // A rename onto a name of the same file does nothing and reports success, and the new name
        // would stay behind: `to` then already is the backup, and the new name goes.
        struct stat left {};
        if (result != SecondNameMade::Made || (::fstatat(folder, temp.c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0 &&
                                               left.st_dev == original.st_dev && left.st_ino == original.st_ino)) {
            ::unlinkat(folder, temp.c_str(), 0);
        }
        made = {original.st_dev, original.st_ino};
        return result;
    }
    return SecondNameMade::NotMade;
}

} // namespace

BackupOfFile::~BackupOfFile()
{
    remove();
}

FileError BackupOfFile::make(std::string_view from, std::string_view to, HeldLock whenHeld)
{
    remove();
    const fs::path source = ToNativePath(from);
    const fs::path target = ToNativePath(to);
    if (source.empty() || !target.has_filename()) {
        return ErrorOfCode(kInvalidFileName);
    }
    FoundEntry original;
    const bool originalFound = !original.find(source, FoundEntry::Leaf::Followed).failed();
    if (originalFound && original.opensInPlace()) {
        return {};
    }
    // The backup's name is the program's own choice: never followed, and only the user's own file
    // there is replaced.
    FoundEntry at;
    if (FileError error = at.find(target, FoundEntry::Leaf::AsItIs); error.failed()) {
        return error;
    }
    if (!FreeOrUsersOwn(at)) {
        return {};
    }
    if (originalFound) {
        switch (SecondName(original, at, identity_)) {
        case SecondNameMade::Made:
            at_ = std::move(at);
            return {};
        case SecondNameMade::Taken:
            return {};
        case SecondNameMade::NotMade:
            break;
        }
    }
    // A copy, made in the folder found, where it is later removed.
    InputBytes in;
    if (FileError error = in.open(from); error.failed()) {
        return error;
    }
    FileAccess access;
    OutputFile copy;
    FileError error = copy.createChosen(at, in.access(access) ? &access : nullptr);
    const FileIdentity made = copy.identity();
    if (!error.failed()) {
        error = detail::CopyBytes(in, copy);
    }
    if (!error.failed()) {
        error = copy.commit({}, whenHeld);
    }
    if (error.failed()) {
        copy.abandon();
        // Something put at the name meanwhile that is not the user's own stays, and so does the file.
        return error.code == kSharingViolation || FreeOrUsersOwn(at) ? error : FileError{};
    }
    identity_ = made;
    at_ = std::move(at);
    return {};
}

void BackupOfFile::remove()
{
    if (!at_.found()) {
        return;
    }
    struct stat there {};
    if (::fstatat(at_.folder(), at_.leaf().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        FileIdentity{there.st_dev, there.st_ino} == identity_) {
        ::unlinkat(at_.folder(), at_.leaf().c_str(), 0);
    }
    at_ = FoundEntry();
}

} // namespace platform::files
