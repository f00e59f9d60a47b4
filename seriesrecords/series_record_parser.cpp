#include "seriesrecords/series_record_parser.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/files/delimited.h"

namespace seriesrecords {

namespace {

using platform::files::kCtrlZ;

// A quoted value that runs over a line break may grow to this many bytes beyond twice its width
// (every quote doubled) before it is taken for a quote that was never closed.
constexpr std::size_t kSpanSlack = 64;

// The end of the bytes from `pos` that are neither `stop`, a line feed nor a Ctrl-Z.
std::size_t PlainRunEnd(std::string_view data, std::size_t pos, char stop)
{
    while (pos < data.size() && data[pos] != stop && data[pos] != '\n' && data[pos] != kCtrlZ) {
        ++pos;
    }
    return pos;
}

// The first quote from `from` on, looked at eight bytes a step; null when a character below a
// space (a line feed, a CR, a tab, a Ctrl-Z) comes before it or the data ends first.
const char* ClosingQuote(const char* from, const char* end)
{
    static_assert(std::endian::native == std::endian::little, "the first byte found is the lowest");
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    for (; end - from >= 8; from += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, from, sizeof word);
        // A byte below 0x20 borrows in the subtraction and had its high bit clear; so does a quote
        // once the quotes are turned into zeros. The lowest byte marked is exact.
        const std::uint64_t control = (word - kOnes * ' ') & ~word;
        const std::uint64_t quotes = word ^ (kOnes * '"');
        const std::uint64_t quote = (quotes - kOnes) & ~quotes;
        const std::uint64_t found = (control | quote) & kHighs;
        if (found != 0) {
            const char* const at = from + std::countr_zero(found) / 8;
            return *at == '"' ? at : nullptr;
        }
    }
    for (; from < end; ++from) {
        if (*from == '"') {
            return from;
        }
        if (static_cast<unsigned char>(*from) < ' ') {
            return nullptr;
        }
    }
    return nullptr;
}

// Whether a Ctrl-Z stands at `pos` with more than padding after it.
bool IsEarlyEndMark(std::string_view data, std::size_t pos)
{
    return pos < data.size() && data[pos] == kCtrlZ && platform::files::HoldsMoreThanPadding(data.substr(pos + 1));
}

} // namespace

SeriesRecordParser::Status SeriesRecordParser::next(std::array<std::string_view, 4>& fields)
{
    if (ended_ || atEnd()) {
        fields = {};
        ended_ = true;
        return Status::End;
    }
    ++records_;
    recordLine_ = line_;
    plain_ = plainRecord(fields);
    if (plain_) {
        fields_ = static_cast<int>(fields.size());
        return Status::Record;
    }
    fields = {};
    for (std::size_t i = 0;; ++i) {
        const bool kept = i < fields.size();
        const std::size_t width = kept ? kSeriesRecordWidths[i] : 0;
        fields_ = static_cast<int>(std::min(i + 1, fields.size()));
        if (readField(kept ? &fields[i] : nullptr, kept ? &built_[i] : nullptr, width) == Value::Damaged) {
            // Reading goes on after a line feed, unless the damage ran to the end of the data.
            ending_ = pos_ > 0 && data_[pos_ - 1] == '\n' ? Ending::LineFeed : endingAtEnd();
            return Status::Damaged;
        }
        if (atEnd()) {
            ended_ = true;
            ending_ = endingAtEnd();
            break;
        }
        const char c = data_[pos_];
        ++pos_;
        if (c == '\n') {
            ++line_;
            ending_ = Ending::LineFeed;
            break;
        }
        // Otherwise c is the delimiter: the next field follows.
    }
    return Status::Record;
}

long SeriesRecordParser::earlyEndMarkLine() const
{
    // Every way the data ends leaves the position on the Ctrl-Z that ended it, if one did, and the
    // line count on its line.
    return ended_ && IsEarlyEndMark(data_, pos_) ? line_ : 0;
}

SeriesRecordParser::Ending SeriesRecordParser::endingAtEnd() const
{
    return pos_ < data_.size() && data_[pos_] == kCtrlZ ? Ending::EndMark : Ending::DataEnd;
}

bool SeriesRecordParser::plainRecord(std::array<std::string_view, 4>& fields)
{
    // The record as this program writes it: four quoted values, none with a quote or a character
    // below a space inside, separated by delimiters, on a line of its own ended by CR LF. Anything
    // else is left to the rules field by field, which read these records the same way. One pass
    // over the line: each value is looked through eight bytes a step for its closing quote and for
    // a character below a space, which the line feed is too.
    const char* const begin = data_.data();
    const char* const end = begin + data_.size();
    const char* open = begin + pos_;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (open >= end || *open != '"') {
            return false;
        }
        const char* const from = open + 1;
        const char* const close = ClosingQuote(from, end);
        if (close == nullptr) {
            return false;
        }
        // A field that is not the last is followed by the next one's opening quote; the last by CR LF.
        const bool last = i + 1 == fields.size();
        if (end - close < 3 || close[1] != (last ? '\r' : ',') || (last && close[2] != '\n')) {
            return false;
        }
        fields[i] = std::string_view(from, std::min(static_cast<std::size_t>(close - from), kSeriesRecordWidths[i]));
        open = close + 2;
    }
    // `open` lies just past the line feed.
    pos_ = static_cast<std::size_t>(open - begin) + 1;
    ++line_;
    return true;
}

bool SeriesRecordParser::endsField(std::size_t pos) const
{
    return pos >= data_.size() || data_[pos] == ',' || data_[pos] == '\n' || data_[pos] == kCtrlZ;
}

std::size_t SeriesRecordParser::pastBlanks(std::size_t pos) const
{
    while (pos < data_.size() && (data_[pos] == ' ' || data_[pos] == '\t' || data_[pos] == '\r')) {
        ++pos;
    }
    return pos;
}

SeriesRecordParser::Value SeriesRecordParser::readField(std::string_view* out, std::string* built, std::size_t width)
{
    pos_ = pastBlanks(pos_);
    lastFieldClosed_ = false;
    if (atEnd()) {
        return Value::Ok;
    }
    if (data_[pos_] != '"') {
        const std::size_t end = PlainRunEnd(data_, pos_, ',');
        if (out != nullptr) {
            *out = data_.substr(pos_, std::min(end - pos_, width));
        }
        pos_ = end;
        return Value::Ok;
    }
    // Most values are a run of plain bytes between their quotes, followed by the end of the field:
    // they are read where they stand.
    const std::size_t from = pos_ + 1;
    const std::size_t close = PlainRunEnd(data_, from, '"');
    if (close < data_.size() && data_[close] == '"' && (close + 1 == data_.size() || data_[close + 1] != '"')) {
        const std::size_t after = pastBlanks(close + 1);
        if (endsField(after)) {
            if (out != nullptr) {
                *out = data_.substr(from, std::min(close - from, width));
            }
            pos_ = after;
            lastFieldClosed_ = true;
            return Value::Ok;
        }
    }
    // The rest (doubled quotes, line breaks, damage) is put together byte by byte.
    if (built != nullptr) {
        built->clear();
    }
    const Value value = readQuoted(built, width);
    if (out != nullptr) {
        *out = *built;
    }
    lastFieldClosed_ = value == Value::Ok;
    return value;
}

SeriesRecordParser::Value SeriesRecordParser::readQuoted(std::string* field, std::size_t width)
{
    auto keep = [&](char c) {
        if (field != nullptr && field->size() < width) {
            field->push_back(c);
        }
    };
    // Keeps the bytes from pos_ up to `end` as far as the field has room, in one step.
    auto keepUpTo = [&](std::size_t end) {
        if (field != nullptr && field->size() < width) {
            field->append(data_.substr(pos_, std::min(end - pos_, width - field->size())));
        }
        pos_ = end;
    };
    const std::size_t open = pos_++;
    const long openLine = line_;
    std::size_t firstLf = std::string_view::npos;
    std::size_t keptBeforeLf = 0;
    // Goes back to the line after the one on which the value began; the field keeps what stood on
    // that line.
    auto resync = [&]() {
        if (field != nullptr && field->size() > keptBeforeLf) {
            field->resize(keptBeforeLf);
        }
        pos_ = firstLf + 1;
        line_ = openLine + 1;
        return Value::Damaged;
    };

    for (;;) {
        // Until the value runs over a line break, the bytes up to the next quote need no other look.
        if (firstLf == std::string_view::npos) {
            keepUpTo(PlainRunEnd(data_, pos_, '"'));
        }
        // A Ctrl-Z inside the quotes is one of the value's characters (the field's reading takes it
        // out with the others below a space): only the end of the data ends the value.
        if (pos_ >= data_.size()) {
            if (firstLf != std::string_view::npos) {
                return resync();
            }
            ended_ = true;
            return Value::Damaged;
        }
        const char c = data_[pos_];
        if (c == '"') {
            if (pos_ + 1 < data_.size() && data_[pos_ + 1] == '"') {
                keep('"');
                pos_ += 2;
                continue;
            }
            ++pos_;
            break;
        }
        if (c == '\n') {
            if (firstLf == std::string_view::npos) {
                firstLf = pos_;
                keptBeforeLf = field != nullptr ? field->size() : 0;
            }
            ++line_;
        }
        if (firstLf != std::string_view::npos && pos_ - open > 2 * width + kSpanSlack) {
            return resync();
        }
        keep(c);
        ++pos_;
    }

    // Only blanks may stand between a closing quote and the end of its field. Anything else means
    // the quote did not close this value: its own closing quote is missing.
    const std::size_t p = pastBlanks(pos_);
    if (!endsField(p)) {
        if (firstLf != std::string_view::npos) {
            return resync();
        }
        while (!atEnd() && data_[pos_] != '\n') {
            ++pos_;
        }
        if (!atEnd()) {
            ++pos_;
            ++line_;
        }
        return Value::Damaged;
    }
    pos_ = p;
    return Value::Ok;
}

} // namespace seriesrecords
