#pragma once

// The text that "Export to clipboard as plain text" puts on the clipboard.

#include <cstdint>
#include <string>
#include <vector>

namespace km::exchange {

// The separator choices (the "ExportSepOpt" setting).
inline constexpr int kTab = 1;
inline constexpr int kOther = 2;
inline constexpr int kComma = 3;
inline constexpr int kSpace = 4;

// One column of the column table (the race columns stand for every race).
struct ExportColumn {
    std::string name;
    std::int32_t what = 0;
    std::string spec;
    bool chosen = false;
};

struct ExportChoice {
    std::vector<ExportColumn> columns;
    int separator = kTab;
    std::string otherSeparator; // "*" stands for a space
    bool titles = true;
};

// One line per competitor in the view's order (excluded ones left out while the series hides them),
// the chosen columns in column order, each piece followed by the separator, each line ended by
// CR LF; a first line of column names with `titles`. At most 1,000,000 characters.
std::string BuildClipboardText(const ExportChoice& choice);

} // namespace km::exchange
