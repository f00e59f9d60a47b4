/*
 * Keeps the run's diary as rows in LOGQ. AddToLog trims old rows, cleans the text and cuts it into
 * rows, filling the shared record rec before each add. TimeOfDay supplies the stamp, from the
 * function given to SetLogClock or else from the system clock.
 */
#include "keelmark/services/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include "keelmark/services/text.h"

namespace km::services {

LogTable LOGQ;

namespace {

std::function<std::string()>& Clock()
{
    static std::function<std::string()> clock;
    return clock;
}

// hh:mm:ss on the 24-hour clock, with a leading zero so that the column lines up.
std::string TimeOfDay()
{
    if (Clock()) {
        return Clock()();
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

} // namespace

void AddToLog(std::string_view text)
{
    if (IsBlank(text)) {
        return;
    }
    // Trimming comes before adding, so the book can pass the limit between calls: 1000 rows and a
    // three-row entry make 1003, and the next entry first erases 3.
    if (LOGQ.rows.size() > LogTable::kKeepRows) {
        const auto extra = static_cast<std::ptrdiff_t>(LOGQ.rows.size() - LogTable::kKeepRows);
        LOGQ.rows.erase(LOGQ.rows.begin(), LOGQ.rows.begin() + extra);
    }
    std::string rest = LeftJustify(text);
    StripControlChars(rest, false);
    rest = Clip(rest);
    bool first = true;
    while (!IsBlank(rest)) {
        LOGQ.rec.TIME = first ? TimeOfDay() : std::string{};
        first = false;
        if (rest.size() < LogTable::kLineWidth) {
            LOGQ.rec.WHAT = rest;
            LOGQ.add();
            break;
        }
        // Exactly 80 characters also come here; the rest is then blank and ends the loop without
        // an empty row.
        LOGQ.rec.WHAT = rest.substr(0, LogTable::kLineWidth);
        LOGQ.add();
        rest = LeftJustify(std::string_view(rest).substr(LogTable::kLineWidth));
    }
}

void SetLogClock(std::function<std::string()> clock)
{
    Clock() = std::move(clock);
}

} // namespace km::services
