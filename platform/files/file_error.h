#pragma once

#include <string>
#include <string_view>

namespace platform::files {

// Error codes of the file layer. The program shows a failed file step as the error's text, a blank
// and what was being done ("Access Denied When creating"), and passes the code on as its result.
inline constexpr long kNoError = 0;
inline constexpr long kFileNotFound = 2;
inline constexpr long kPathNotFound = 3;
inline constexpr long kTooManyOpenFiles = 4;
inline constexpr long kAccessDenied = 5;
inline constexpr long kFileNotOpen = 37;
inline constexpr long kInvalidFileName = 45;
inline constexpr long kFileSystemError = 90;
// Not an error of the system: the check of an output file's commit kept the file it would replace.
inline constexpr long kTargetKept = 1000;
// Another program held the lock that an output file's commit takes around its last look at the file
// and its rename, for longer than a commit waits (file_io.h): the file was left as it is.
inline constexpr long kSharingViolation = 32;

// The outcome of one file step: code 0 and no text when it worked. A step whose outcome is dropped
// could lose the user's data unnoticed, so a caller must look at it or say why it need not.
struct [[nodiscard]] FileError {
    long code = kNoError;
    std::string text;   // the file layer's text for the code, Windows-1252 ("File Not Found")
    std::string system; // the operating system's own words for it, when it gave some ("Permission denied")

    bool failed() const { return code != kNoError; }
    // The text followed by the system's words in brackets: "Access Denied (Permission denied)".
    std::string reason() const;
    // The message the program shows: the error text, a blank and the (translated) phrase, or the
    // name of the file the step failed on ("Access Denied ro/page.htm").
    std::string message(std::string_view phrase) const;
};

// The error of a code, with its text.
FileError ErrorOfCode(long code);
// The error for a failed system call's errno value, with the system's description of it. Errors
// without a code of their own are kFileSystemError, with that description in brackets in the text
// too ("File System Error (No space left on device)").
FileError ErrorOfErrno(int errnoValue);

// The error for a name that holds something other than a file (a pipe, a socket, a device, a
// folder, a link), which a writer does not replace: Access Denied, with the name (a program text)
// and what is there as the system's words ("page.htm is a pipe, not a file").
FileError ErrorOfNotAFile(std::string_view name, unsigned mode);

// The error for a name that the program chose for a file of its own (a backup, a temporary copy)
// where something other than the user's own file stands, which is never replaced: as above for the
// user's own ("t.bl~ is a link, not a file"), else "t.bl~ is another user's link".
FileError ErrorOfTakenName(std::string_view name, unsigned mode, bool own);

// The error for a file that a new one would replace without keeping who may use it (`kept`: "its
// group club", "its permissions 0660"), so that its owner's colleagues could no longer open it.
FileError ErrorOfAccessNotKept(std::string_view name, std::string_view kept);

// The error of a commit that another program kept waiting past its patience (kSharingViolation):
// the lock it held was the folder's, or, in a folder the user may write but not read, the file's own.
FileError ErrorOfHeldLock(bool onTheFile);
// Whether a held-lock error was about the file's own lock rather than its folder's.
bool IsHeldOnTheFile(const FileError& error);

// What was being done, for the messages of a failed save.
inline constexpr std::string_view kWhenCopying = "When copying";
inline constexpr std::string_view kWhenCreating = "When creating";
inline constexpr std::string_view kWhenOpening = "When opening";
inline constexpr std::string_view kWhenTruncating = "When truncating";
inline constexpr std::string_view kWhenWritingRecord = "When writing record";
// The new file, whole, could not take the file's place (something there that is not replaced, a
// rename the system refused).
inline constexpr std::string_view kWhenReplacing = "When replacing";
// "When writing record <n>".
std::string WhenWritingRecord(long record);

} // namespace platform::files
