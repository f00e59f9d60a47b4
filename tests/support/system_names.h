#pragma once

// File names as the system gives them, for the tests of every road a name takes into the program:
// each must open and save the very file it names (its bytes kept) and show as the system's other
// programs show it.

#include <string>
#include <vector>

namespace km::test {

struct SystemName {
    const char* label;
    std::string bytes; // the name on disk
    std::string shown; // what a window shows, in UTF-8
};

inline std::vector<SystemName> SystemNames()
{
    // 125 two-byte letters, "r" and ".blw": the longest name a folder takes, 255 bytes.
    std::string longest;
    for (int i = 0; i < 125; ++i) {
        longest += "\u00e9";
    }
    longest += "r.blw";
    return {
        {"Accents", "R\u00e9gates d'\u00e9t\u00e9.blw", "R\u00e9gates d'\u00e9t\u00e9.blw"},
        // Written by a Latin-1 system: a byte that is no UTF-8, shown as the replacement character.
        {"NotUtf8", "R\xe9gates d'\xe9t\xe9.blw", "R\ufffdgates d'\ufffdt\ufffd.blw"},
        {"BeyondWindows1252", "\u0141\u00f3d\u017a \u2013 \u0160ibenik.blw",
         "\u0141\u00f3d\u017a \u2013 \u0160ibenik.blw"},
        // A name as some systems write accents: the letter, then the accent as a character of its own.
        {"Decomposed", "Rene\u0301e.blw", "Rene\u0301e.blw"},
        {"Longest", longest, longest},
    };
}

} // namespace km::test
