#include "keelmark/scoring/scoring_run.h"

#include "keelmark/scoring/scrq.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/services/text.h"

namespace km::scoring {

namespace sv = km::services;
using km::series::COMQ;
using km::series::ComRecord;
using km::series::RACQ;
using km::series::RESQ;
using km::series::ResRecord;

void ScoringRun::indexResults()
{
    raceCount_ = static_cast<std::size_t>(RACQ.records());
    comPos_.assign(competitors.size(), 0);
    resPos_.assign(competitors.size() * raceCount_, 0);
    ComRecord com{};
    ResRecord res{};
    for (std::size_t i = 0; i < competitors.size(); ++i) {
        com.HANDLE = competitors[i];
        comPos_[i] = COMQ.find(km::series::ComByHandle, com);
        res.COMHANDLE = competitors[i];
        for (std::size_t r = 0; r < raceCount_; ++r) {
            res.RACHANDLE = RACQ.at(static_cast<long>(r) + 1).HANDLE;
            resPos_[i * raceCount_ + r] = RESQ.find(km::series::ResByHandles, res);
        }
    }
    resetStartCache();
}

void ScoringRun::resetStartCache()
{
    startCache_.assign(competitors.size() * raceCount_, StartCacheRow{});
}

long ScoringRun::resPos(long i, long r) const
{
    if (i < 0 || r < 1 || static_cast<std::size_t>(r) > raceCount_ || static_cast<std::size_t>(i) >= competitors.size()) {
        return 0;
    }
    return resPos_[static_cast<std::size_t>(i) * raceCount_ + static_cast<std::size_t>(r - 1)];
}

const ResRecord& ScoringRun::resultOf(long i, long r) const
{
    static const ResRecord kEmpty{};
    const long pos = resPos(i, r);
    return pos == 0 ? kEmpty : RESQ.at(pos);
}

bool ScoringRun::getResult(long i, long r) const
{
    const long pos = resPos(i, r);
    if (pos == 0) {
        RESQ.clearRecord();
        return false;
    }
    return RESQ.get(pos) == 0;
}

StartCacheRow& ScoringRun::start(long i, long r)
{
    return startCache_[static_cast<std::size_t>(i) * raceCount_ + static_cast<std::size_t>(r - 1)];
}

const StartCacheRow& ScoringRun::start(long i, long r) const
{
    return startCache_[static_cast<std::size_t>(i) * raceCount_ + static_cast<std::size_t>(r - 1)];
}

bool IsYesText(std::string_view text)
{
    return sv::SameText(text, "Yes");
}

std::int32_t WholeOf(std::string_view text)
{
    return km::series::TextToWhole(text);
}

double NumberOf(std::string_view text)
{
    return sv::IsNumberText(text) ? sv::TextToReal(text) : 0.0;
}

std::string LowerTrim(std::string_view text)
{
    return sv::Lower(sv::Trimmed(text));
}

bool IsFinalsRace(long racePos)
{
    return IsYesText(SCRQ.rec.FINALS) && RACQ.at(racePos).RANK >= WholeOf(SCRQ.rec.FINALSFIRST);
}

bool RaceOpenForRescoring(const ScoringRun& run, long racePos)
{
    const auto& race = RACQ.at(racePos);
    if (race.SAILED != 1) {
        return false;
    }
    return run.finalsSailedInSeries == 0 || !IsYesText(SCRQ.rec.FINALSSTICKYQ) ||
           race.RANK >= WholeOf(SCRQ.rec.FINALSFIRST);
}

bool StopScoring(ScoringRun& run)
{
    run.result = 1;
    return true;
}

}  // namespace km::scoring
