#include "keelmark/series/result_columns.h"

#include <algorithm>
#include <charconv>

#include "keelmark/series/result_facts.h"
#include "platform/tables/large_page_heap.h"

namespace km::series {

namespace {

// Whole numbers below this magnitude are written as their digits (as the points sheet writes them).
constexpr double kSmallWhole = 1e9;

// The number whose own digits `text` is ("0", "12", "-3"; not "03", "-0" or "+3"); false otherwise.
bool DigitsOf(std::string_view text, std::int64_t& value)
{
    if (text.empty() || text.size() > 11) {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return false;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string_view(digits, static_cast<std::size_t>(end - digits)) == text;
}

// The columns readers ask: those of the last walk finished.
const ResultColumns* gLastFinished = nullptr;

} // namespace

const ResultColumns* ColumnsOfResults()
{
    return gLastFinished;
}

ResultColumns& LoadedResultColumns()
{
    static ResultColumns loaded;
    return loaded;
}

ResultColumns::~ResultColumns()
{
    if (gLastFinished == this) {
        gLastFinished = nullptr;
    }
}

void ResultColumns::clear()
{
    handles_.clear();
    facts_.clear();
    scores_.clear();
    codes_.clear();
    texts_.clear();
    places_ = 0;
    generation_ = 0;
    finished_ = false;
    allQuiet_ = true;
    anyStale_ = false;
    rewritten_.clear();
    rewrites_ = 0;
    rewrittenCount_ = 0;
    rewrittenAt_ = 0;
    notQuiet_.clear();
}

void ResultColumns::add(const ResRecord& res, bool quiet)
{
    append(res, kStale | (quiet ? kQuiet : 0));
    rewritten_.push_back(0);
    allQuiet_ = allQuiet_ && quiet;
    anyStale_ = true;
    finished_ = false;
}

void ResultColumns::append(const ResRecord& res, std::uint8_t state)
{
    handles_.push_back({res.COMHANDLE, res.RACHANDLE});
    facts_.emplace_back();
    scores_.emplace_back();
    take(handles_.size() - 1, res, state);
}

void ResultColumns::take(std::size_t k, const ResRecord& res, std::uint8_t state)
{
    const ResultFacts f = ReadResultFacts(res);
    facts_[k] = {f.kind, f.recorded, f.code.empty() ? 0 : codeOf(f.code),
                 static_cast<std::uint16_t>(f.facts & ~ResultFacts::kDiscarded)};
    Scores s;
    notePoints(s, res.POINTS.view(), f.points);
    notePosition(s, res.POSITION.view());
    s.discard = res.DISCARD;
    s.state = state;
    scores_[k] = s;
}

void ResultColumns::takeAgain(long p, const ResRecord& res, bool quiet)
{
    const auto k = static_cast<std::size_t>(p - 1);
    if (k < scores_.size()) {
        take(k, res, kStale | (quiet ? kQuiet : 0));
        anyStale_ = true;
        finished_ = false;
    }
}

void ResultColumns::startLoad(std::size_t expected)
{
    release();
    loading_ = true;
    // Columns of megabytes are laid out for large pages: faulted in page by page, they would cost
    // the load more than taking them does.
    constexpr std::size_t kBytesPerResult = sizeof(Handles) + sizeof(Facts) + sizeof(Scores);
    constexpr std::size_t kFrom = std::size_t{512} << 10;
    if (expected * kBytesPerResult >= kFrom) {
        platform::tables::ReserveHeapInLargePages(expected * kBytesPerResult);
    }
    handles_.reserve(expected);
    facts_.reserve(expected);
    scores_.reserve(expected);
}

void ResultColumns::loadedUpTo(long last, bool inOrder)
{
    if (!loading_) {
        return;
    }
    if (!inOrder) {
        giveUpLoad();
        return;
    }
    for (auto p = static_cast<long>(handles_.size()) + 1; p <= last; ++p) {
        const ResRecord& res = RESQ.at(p);
        if (HasRatings(res)) {
            giveUpLoad();
            return;
        }
        // What a walk would find: a result it would neither clear nor tidy is one it leaves as it
        // is, and quiet after it; one it would change is walked over by the first scoring.
        const bool quiet = QuietResult(res, false) && !TidyEmptiesResult(res);
        append(res, quiet ? kQuiet : 0);
        if (!quiet) {
            notQuiet_.push_back(p);
            allQuiet_ = false;
        }
    }
}

void ResultColumns::finishLoad()
{
    loadedUpTo(RESQ.records(), true);
    if (!loading_) {
        return;
    }
    loading_ = false;
    places_ = RESQ.placesGeneration();
    generation_ = RESQ.generation();
    finished_ = true;
}

void ResultColumns::giveUpLoad()
{
    release();
}

bool ResultColumns::adopt(ResultColumns& loaded)
{
    if (loaded.loading_ || !loaded.factsCurrent()) {
        loaded.release();
        return false;
    }
    handles_.swap(loaded.handles_);
    facts_.swap(loaded.facts_);
    scores_.swap(loaded.scores_);
    codes_.swap(loaded.codes_);
    texts_.swap(loaded.texts_);
    // The marks of rewrites are made here, not by the load: the columns stay smaller meanwhile.
    rewritten_.assign(handles_.size(), 0);
    notQuiet_.swap(loaded.notQuiet_);
    places_ = loaded.places_;
    generation_ = loaded.generation_;
    finished_ = loaded.finished_;
    allQuiet_ = loaded.allQuiet_;
    anyStale_ = loaded.anyStale_;
    rewrites_ = loaded.rewrites_;
    rewrittenCount_ = loaded.rewrittenCount_;
    rewrittenAt_ = loaded.rewrittenAt_;
    loaded.release();
    gLastFinished = this;
    return true;
}

void ResultColumns::release()
{
    clear();
    loading_ = false;
    // The memory goes too: a load's columns are as large as the results.
    std::vector<Handles>().swap(handles_);
    std::vector<Facts>().swap(facts_);
    std::vector<Scores>().swap(scores_);
    std::vector<std::string>().swap(codes_);
    std::vector<std::string>().swap(texts_);
    std::vector<std::uint32_t>().swap(rewritten_);
    std::vector<long>().swap(notQuiet_);
}

void ResultColumns::notePoints(Scores& s, std::string_view text, double number)
{
    std::int64_t whole = 0;
    if (text.empty()) {
        s.pointsForm = kBlank;
        s.points = 0;
    } else if (DigitsOf(text, whole) && static_cast<double>(whole) < kSmallWhole &&
               static_cast<double>(whole) > -kSmallWhole) {
        s.pointsForm = kDigits;
        s.points = static_cast<double>(whole);
    } else {
        s.pointsForm = kText;
        s.points = number;
        texts_.emplace_back(text);
        s.text = static_cast<std::uint32_t>(texts_.size());
    }
}

void ResultColumns::notePosition(Scores& s, std::string_view text)
{
    std::int64_t whole = 0;
    if (text.empty()) {
        s.positionForm = kBlank;
    } else if (DigitsOf(text, whole) && whole >= INT32_MIN && whole <= INT32_MAX) {
        s.positionForm = kDigits;
        s.position = static_cast<std::int32_t>(whole);
    } else {
        s.positionForm = kUnknown;
    }
}

void ResultColumns::finish()
{
    if (!notQuiet_.empty()) {
        // The load's results that were not quiet have been walked over again.
        allQuiet_ = std::all_of(notQuiet_.begin(), notQuiet_.end(),
                                [&](long p) { return (scores_[static_cast<std::size_t>(p - 1)].state & kQuiet) != 0; });
        notQuiet_.clear();
    }
    places_ = RESQ.placesGeneration();
    generation_ = RESQ.generation();
    finished_ = true;
    gLastFinished = this;
}

bool ResultColumns::skipWalk()
{
    if (!factsCurrent() || !allQuiet_) {
        return false;
    }
    for (Scores& s : scores_) {
        s.state |= kStale;
    }
    anyStale_ = true;
    return true;
}

void ResultColumns::pointsWrittenElsewhere(long p)
{
    const auto k = static_cast<std::size_t>(p - 1);
    if (k < scores_.size()) {
        scores_[k].state &= static_cast<std::uint8_t>(~(kPointsStale | kQuiet));
        scores_[k].pointsForm = kUnknown;
        allQuiet_ = false;
    }
}

void ResultColumns::writeChanged(long p, const Written& w)
{
    const auto k = static_cast<std::size_t>(p - 1);
    if (k >= scores_.size()) {
        return;
    }
    Scores& s = scores_[k];
    // While no other write has touched the records since the columns were taken, they say what
    // each record holds, and a field already holding its text is left alone; otherwise every
    // field to write is written.
    const bool known = factsCurrent();
    const bool points = w.points || (s.state & kPointsStale) != 0;
    const bool position = w.position || (s.state & kPositionStale) != 0;
    const bool discard = w.discard || (s.state & kDiscardStale) != 0;
    if (!points && !position && !discard) {
        return;
    }
    const bool whole = w.points && w.pointsText.empty();
    Scores now = s;
    now.state &= static_cast<std::uint8_t>(~kStale);
    bool change = !known;
    if (points) {
        now.points = w.points ? w.pointsValue : 0;
        if (!w.points) {
            now.pointsForm = kBlank;
            change = change || s.pointsForm != kBlank;
        } else if (whole) {
            now.pointsForm = kDigits;
            change = change || s.pointsForm != kDigits || s.points != w.pointsValue;
        } else if (change || s.pointsForm != kText || texts_[s.text - 1] != w.pointsText) {
            now.pointsForm = kText;
            texts_.emplace_back(w.pointsText);
            now.text = static_cast<std::uint32_t>(texts_.size());
            change = true;
        }
        if (w.points && change) {
            now.state &= static_cast<std::uint8_t>(~kQuiet); // its next preparation keeps them
            allQuiet_ = false;
        }
    }
    if (position) {
        now.positionForm = w.position ? kDigits : kBlank;
        now.position = w.positionValue;
        change = change || s.positionForm != now.positionForm || (w.position && s.position != w.positionValue);
    }
    if (discard) {
        now.discard = w.discard ? 1 : 0;
        change = change || s.discard != now.discard;
    }
    s = now;
    if (!change) {
        return;
    }
    std::array<char, 24> pointsDigits{};
    std::string_view pointsText = w.pointsText;
    if (whole) {
        const auto end = std::to_chars(pointsDigits.data(), pointsDigits.data() + pointsDigits.size(),
                                       static_cast<long long>(w.pointsValue))
                             .ptr;
        pointsText = std::string_view(pointsDigits.data(), static_cast<std::size_t>(end - pointsDigits.data()));
    }
    std::array<char, 16> positionDigits{};
    std::string_view positionText;
    if (w.position) {
        const auto end =
            std::to_chars(positionDigits.data(), positionDigits.data() + positionDigits.size(), w.positionValue).ptr;
        positionText = std::string_view(positionDigits.data(), static_cast<std::size_t>(end - positionDigits.data()));
    }
    const unsigned long long before = RESQ.generation();
    RESQ.change(p, [&](ResRecord& res) {
        if (points) {
            res.POINTS = pointsText;
        }
        if (position) {
            res.POSITION = positionText;
        }
        if (discard) {
            res.DISCARD = now.discard;
        }
        if (!known) {
            // Other steps may have rewritten the result since the walk (an automatic DNC gives it a
            // kind and a code): its kind and code are taken again as it is written.
            facts_[k].kind = res.RESTYPE;
            facts_[k].code = res.CODE.empty() ? 0 : codeOf(res.CODE.view());
        }
    });
    if (known) {
        generation_ = RESQ.generation();
        return;
    }
    // Results rewritten one after the other with no other change between: once every result has
    // been, the columns show the records again.
    if (rewrittenAt_ != before) {
        ++rewrites_;
        rewrittenCount_ = 0;
    }
    if (rewritten_[k] != rewrites_) {
        rewritten_[k] = rewrites_;
        ++rewrittenCount_;
    }
    rewrittenAt_ = RESQ.generation();
}

void ResultColumns::resolveStale()
{
    if (!anyStale_) {
        return;
    }
    anyStale_ = false;
    if (current()) {
        for (std::size_t k = 0; k < scores_.size(); ++k) {
            if ((scores_[k].state & kStale) != 0) {
                write(static_cast<long>(k) + 1, Written{});
            }
        }
        return;
    }
    // The results have moved since the walk: each stale one is found by its handles.
    ResRecord probe{};
    for (std::size_t k = 0; k < scores_.size(); ++k) {
        const std::uint8_t state = scores_[k].state;
        if ((state & kStale) == 0) {
            continue;
        }
        probe.COMHANDLE = handles_[k].competitor;
        probe.RACHANDLE = handles_[k].race;
        const long p = RESQ.find(ResByHandles, probe);
        RESQ.change(p, [&](ResRecord& res) {
            if ((state & kPointsStale) != 0) {
                res.POINTS = std::string_view();
            }
            if ((state & kPositionStale) != 0) {
                res.POSITION = std::string_view();
            }
            if ((state & kDiscardStale) != 0) {
                res.DISCARD = 0;
            }
        });
        scores_[k].state &= static_cast<std::uint8_t>(~kStale);
    }
    finished_ = false;
}

ResultColumns::Shown ResultColumns::shown(long p, Digits& digits) const
{
    const auto k = static_cast<std::size_t>(p - 1);
    Shown shown;
    if (k >= scores_.size()) {
        return shown;
    }
    const Scores& s = scores_[k];
    if ((s.state & kStale) != 0 || s.pointsForm == kUnknown || s.positionForm == kUnknown) {
        return shown;
    }
    shown.known = true;
    shown.kind = facts_[k].kind;
    shown.code = code(p);
    shown.discard = s.discard != 0;
    char* const half = digits.data() + digits.size() / 2;
    if (s.pointsForm == kDigits) {
        const auto end = std::to_chars(digits.data(), half, static_cast<long long>(s.points)).ptr;
        shown.points = std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
    } else if (s.pointsForm == kText) {
        shown.points = texts_[s.text - 1];
    }
    if (s.positionForm == kDigits) {
        const auto end = std::to_chars(half, digits.data() + digits.size(), s.position).ptr;
        shown.position = std::string_view(half, static_cast<std::size_t>(end - half));
    }
    return shown;
}

std::uint32_t ResultColumns::codeOf(std::string_view text)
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

} // namespace km::series
