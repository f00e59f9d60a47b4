#pragma once

// What the scoring-system editors can change, as it stood when one of them opened, so that its
// Cancel can put everything back: every system and code, the remembered top system, the codes of
// the series' results (the code editor renames them at once) and the series-changed flag.

#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/series/scrq.h"

namespace km::editing {

class ScoringSnapshot {
public:
    ScoringSnapshot(); // taken now
    void Restore() const;
    // After an editor's window closed with `response`: unless it completed (Cancel, Esc, the close
    // box), everything is put back and the fleet systems brought up to date again. True when it put
    // things back.
    bool RestoreUnlessCompleted(int response) const;

private:
    km::series::ScrList systems_;
    km::series::ScrCodeList codes_;
    std::vector<std::string> resultCodes_;
    std::int32_t topSystem_ = 0;
    bool seriesChanged_ = false;
};

} // namespace km::editing
