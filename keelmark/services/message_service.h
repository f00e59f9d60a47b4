#pragma once

// How the program's messages reach the user. Every message of the program goes through the message
// windows (messages.h) and the scoring-problem window, and they ask this service where the text goes:
// to the window, to standard error, or to a catcher. Logic code never opens a message box itself.
//
// It also keeps "once per operation": an operation that tests every competitor or every result
// (a rescore, a load, a selection tested against the whole list) tells the user once, not once per
// competitor.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km::services {

// ---- Where messages go --------------------------------------------------------------------------

enum class MessageMode {
    Windows,  // the program: the message windows
    Scripted, // tests: the message windows, answered by the test's script (an unexpected one fails)
    Headless, // tools and helper programs: the text goes to standard error, the default answer is taken
};
void SetMessageMode(MessageMode mode);
MessageMode GetMessageMode();

// One message as a catcher sees it: its kind ("Message", "Confirm", "Scoring problem", ...), its text,
// and for a scoring problem the competitor and race it names (0: none).
struct CaughtMessage {
    std::string kind;
    std::string text;
    std::int32_t comHandle = 0;
    std::int32_t racHandle = 0;
};

// While a catcher exists, messages are kept in it instead of being shown (a question takes its
// default answer). For tests that check what a procedure tells the user, and for tools that report
// what would have been shown. The newest catcher takes the messages; catchers nest.
class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    const std::vector<CaughtMessage>& messages() const { return messages_; }
    // The texts alone, in order.
    std::vector<std::string> texts() const;
    // Whether a caught text holds `part`.
    bool any(std::string_view part) const;
    void clear() { messages_.clear(); }

private:
    friend bool DivertMessage(std::string_view, const std::string&, std::int32_t, std::int32_t);
    std::vector<CaughtMessage> messages_;
    MessageCatcher* outer_ = nullptr;
};

// Used by the message windows before they open: true when the message went to a catcher or, headless,
// to standard error ("<kind>: <text>"), so that no window is to be shown.
bool DivertMessage(std::string_view kind, const std::string& text, std::int32_t comHandle = 0,
                   std::int32_t racHandle = 0);

// Whether a message diverted now goes to standard error (headless, with no catcher): a question
// then says there which answer it took.
bool MessagesGoToStandardError();

// Writes one line of the program's text to standard error in UTF-8: every message of a program
// without windows, and the tools' own lines, reach the terminal here. A file name in the text shows
// the characters the system gave for it, and every other byte its Windows-1252 character
// (platform/files/codepage.h, TerminalText), so the line is valid UTF-8 whatever the text holds.
void WriteErrorLine(std::string_view text);

// ---- Once per operation -------------------------------------------------------------------------

// An operation lasts while one of these exists; operations nest, and the outermost one is the
// operation. Within it a message of one kind is shown once.
class MessageOperation {
public:
    MessageOperation();
    ~MessageOperation();
    MessageOperation(const MessageOperation&) = delete;
    MessageOperation& operator=(const MessageOperation&) = delete;
};
// The same as a MessageOperation's life, for code that opens and closes an operation in two places.
void BeginMessageOperation();
void EndMessageOperation();
bool InMessageOperation();

// Shows the text as a general message, unless the open operation has shown a message of this kind
// already (a blank kind: the text is its own kind). Outside an operation the message is always shown.
void ShowMessageOncePerOperation(const std::string& text, std::string_view kind = {});

// Closes every operation and forgets what was shown (a clean start); the mode stays.
void ResetMessageService();

} // namespace km::services
