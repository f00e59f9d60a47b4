#include "keelmark/scoring/prepared_results.h"

namespace km::scoring {

void PreparedResults::clear()
{
    handles_.clear();
    facts_.clear();
    codes_.clear();
    places_ = 0;
    generation_ = 0;
    finished_ = false;
}

void PreparedResults::add(const series::ResRecord& res)
{
    handles_.push_back({res.COMHANDLE, res.RACHANDLE});
    const ResultFacts f = ReadResultFacts(res);
    facts_.push_back({f.kind, f.recorded, f.code.empty() ? 0 : codeOf(f.code), f.facts, f.points});
    finished_ = false;
}

void PreparedResults::finish()
{
    places_ = series::RESQ.placesGeneration();
    generation_ = series::RESQ.generation();
    finished_ = true;
}

ResultFacts PreparedResults::facts(long p) const
{
    const Facts& kept = facts_[static_cast<std::size_t>(p - 1)];
    ResultFacts f;
    f.kind = kept.kind;
    f.recorded = kept.recorded;
    f.code = kept.code == 0 ? std::string_view() : std::string_view(codes_[kept.code - 1]);
    f.facts = kept.facts;
    f.points = kept.points;
    return f;
}

std::uint32_t PreparedResults::codeOf(std::string_view text)
{
    // A series uses few codes: a look along the list finds each.
    for (std::size_t c = 0; c < codes_.size(); ++c) {
        if (codes_[c] == text) {
            return static_cast<std::uint32_t>(c + 1);
        }
    }
    codes_.emplace_back(text);
    return static_cast<std::uint32_t>(codes_.size());
}

} // namespace km::scoring
