/*
 * Decides where a message goes and keeps an operation from repeating itself. DivertMessage tries
 * the newest catcher, then standard error in headless mode, and otherwise returns false so that
 * the caller opens its window. Separately, a depth count and a set of shown kinds let
 * ShowMessageOncePerOperation pass each kind to MyMessage once per outermost operation. All of
 * this is plain global state without locking.
 */
#include "keelmark/services/message_service.h"

#include <cstdio>
#include <set>

#include "keelmark/services/messages.h"
#include "platform/files/codepage.h"

namespace km::services {
namespace {

MessageMode gMode = MessageMode::Windows;
MessageCatcher* gCatcher = nullptr;

int gOperationDepth = 0;
std::set<std::string, std::less<>> gShownKinds;

} // namespace

void SetMessageMode(MessageMode mode)
{
    gMode = mode;
}

MessageMode GetMessageMode()
{
    return gMode;
}

// Catchers form a chain through outer_, and the destructor puts the previous one back. They must
// therefore end in the reverse order of their creation, as local objects do.
MessageCatcher::MessageCatcher() : outer_(gCatcher)
{
    gCatcher = this;
}

MessageCatcher::~MessageCatcher()
{
    gCatcher = outer_;
}

std::vector<std::string> MessageCatcher::texts() const
{
    std::vector<std::string> list;
    list.reserve(messages_.size());
    for (const auto& m : messages_) {
        list.push_back(m.text);
    }
    return list;
}

bool MessageCatcher::any(std::string_view part) const
{
    for (const auto& m : messages_) {
        if (m.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool DivertMessage(std::string_view kind, const std::string& text, std::int32_t comHandle, std::int32_t racHandle)
{
    if (gCatcher != nullptr) {
        gCatcher->messages_.push_back({std::string(kind), text, comHandle, racHandle});
        return true;
    }
    if (gMode == MessageMode::Headless) {
        WriteErrorLine(std::string(kind) + ": " + text);
        return true;
    }
    return false;
}

bool MessagesGoToStandardError()
{
    return gCatcher == nullptr && gMode == MessageMode::Headless;
}

void WriteErrorLine(std::string_view text)
{
    const std::string line = platform::files::TerminalText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

MessageOperation::MessageOperation()
{
    BeginMessageOperation();
}

MessageOperation::~MessageOperation()
{
    EndMessageOperation();
}

void BeginMessageOperation()
{
    // Only the step from 0 to 1 clears the set, so a nested operation still knows what the outer
    // one has shown.
    if (gOperationDepth++ == 0) {
        gShownKinds.clear();
    }
}

void EndMessageOperation()
{
    // The test for a positive depth lets an end without a beginning pass, as happens when
    // ResetMessageService runs while a MessageOperation still exists.
    if (gOperationDepth > 0 && --gOperationDepth == 0) {
        gShownKinds.clear();
    }
}

bool InMessageOperation()
{
    return gOperationDepth > 0;
}

void ShowMessageOncePerOperation(const std::string& text, std::string_view kind)
{
    // Outside an operation the first test fails and nothing is recorded. Inside one, emplace
    // reports false for a kind already in the set.
    if (gOperationDepth > 0 && !gShownKinds.emplace(kind.empty() ? std::string_view(text) : kind).second) {
        return;
    }
    MyMessage(text);
}

void ResetMessageService()
{
    gOperationDepth = 0;
    gShownKinds.clear();
}

} // namespace km::services
