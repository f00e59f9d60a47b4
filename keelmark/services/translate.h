#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/services/uq.h"

namespace km::services {

// One message translation: the English message (its first 99 characters at most) and the text in
// the user's language. Both may hold real line breaks.
struct LocaleMessage {
    std::string ENG; // 100
    std::string LOC; // 500
};

// The message translations, kept in (ENG, LOC) order and looked up by ENG (case-sensitive, trailing
// blanks ignored). Empty until a locale's message file is loaded; then every text has its
// translation or comes back unchanged.
struct LocaleMessageTable : RecordList<LocaleMessage> {
    static constexpr std::size_t kEngWidth = 100;
    static constexpr std::size_t kLocWidth = 500;

    // Adds the current record at its place in the order; texts are cut at their widths and clipped.
    void add();
    void add(std::string_view eng, std::string_view loc);
    // The first row whose ENG equals the key (clipped), or nullptr.
    const LocaleMessage* find(std::string_view key) const;
};

extern LocaleMessageTable LOCALEMQ;

// The translation of a message in the user's language, without trailing blanks, or the text exactly
// as passed when there is none. Messages longer than 99 characters are keyed by their first 99.
std::string Translate(std::string_view text);

} // namespace km::services
