#pragma once

// One conversation of the helper's as the tests hold it: a main program played by the test, the link
// to it, and what the helper showed.

#include <map>
#include <string>
#include <vector>

#include "helperlink/helper_link.h"
#include "kmhelper/conversation.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"

namespace kmhelper::test {

// What the helper showed: each message as "caption: text", and the fleets it named.
struct Shown {
    std::vector<std::string> messages;
    std::vector<std::string> fleets;
    HelperDisplay display()
    {
        HelperDisplay d;
        d.message = [this](const std::string& text, const std::string& caption) {
            messages.push_back(caption + ": " + text);
        };
        d.title = [](const std::string&) {};
        d.race = [](int) {};
        d.fleet = [this](const std::string& fleet) { fleets.push_back(fleet); };
        d.trace = [](const std::string&) {};
        return d;
    }
};

// A conversation with a main program that gives `answers`, over a socket in a folder of its own.
// The helper takes its workbook bridge and templates from `programFolder`; `linked` says whether
// the link was made, for the test to stop on.
struct ConversationRun {
    explicit ConversationRun(const std::map<platform::link::Msg, std::string>& answers, std::string programFolder = "",
                             km::test::FakeMainBehaviour behaviour = {})
        : main(socketFolder.file("main.sock"), answers, behaviour),
          linked(link.open(socketFolder.file("main.sock"), "token")),
          conversation(link, shown.display(), HandicapParameters{}, std::move(programFolder))
    {
    }

    km::test::ShortTempDir socketFolder;
    km::test::FakeMainProgram main;
    helperlink::HelperLink link;
    bool linked;
    Shown shown;
    Conversation conversation;
};

} // namespace kmhelper::test
