#include "seriesrecords/series_record_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace seriesrecords {

namespace {

constexpr char kCtrlZ = '\x1A';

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

// Whether any byte of [from, to) is below a space (a Ctrl-Z, a tab, a CR), looked at eight bytes a step.
bool HoldsControl(const char* from, const char* to)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    for (; to - from >= 8; from += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, from, sizeof word);
        // A byte below 0x20 borrows in the subtraction and had its high bit clear.
        if (((word - kOnes * ' ') & ~word & kHighs) != 0) {
            return true;
        }
    }
    for (; from < to; ++from) {
        if (static_cast<unsigned char>(*from) < ' ') {
            return true;
        }
    }
    return false;
}

} // namespace

SeriesRecordParser::Status SeriesRecordParser::next(std::array<std::string_view, 4>& fields)
{
    fields = {};
    if (ended_ || atEnd()) {
        ended_ = true;
        return Status::End;
    }
    ++records_;
    recordLine_ = line_;
    plain_ = plainRecord(fields);
    if (plain_) {
        return Status::Record;
    }
    fields = {};
    for (std::size_t i = 0;; ++i) {
        const bool kept = i < fields.size();
        const std::size_t width = kept ? kSeriesRecordWidths[i] : 0;
        if (readField(kept ? &fields[i] : nullptr, kept ? &built_[i] : nullptr, width) == Value::Damaged) {
            return Status::Damaged;
        }
        if (atEnd()) {
            ended_ = true;
            break;
        }
        const char c = data_[pos_];
        ++pos_;
        if (c == '\n') {
            ++line_;
            break;
        }
        // Otherwise c is the delimiter: the next field follows.
    }
    return Status::Record;
}

bool SeriesRecordParser::plainRecord(std::array<std::string_view, 4>& fields)
{
    // The record as this program writes it: four quoted values, none with a quote or a character
    // below a space inside, separated by delimiters, on a line of its own ended by CR LF. Anything
    // else is left to the rules field by field, which read these records the same way.
    const char* const start = data_.data() + pos_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', data_.size() - pos_));
    // An opening quote and a second quote before the CR LF at least: the search for each closing
    // quote below then ends at the quote before the CR at the latest.
    if (lf == nullptr || lf - start < 3 || lf[-1] != '\r' || lf[-2] != '"' || *start != '"') {
        return false;
    }
    const char* const cr = lf - 1;
    if (HoldsControl(start, cr)) {
        return false;
    }
    const char* open = start;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const char* const from = open + 1;
        // Fields are a few bytes long, and the quote before the CR ends the search at the latest.
        const char* close = from;
        while (*close != '"') {
            ++close;
        }
        const bool last = i + 1 == fields.size();
        // A field that is not the last leaves room for the next one's opening quote and a quote after
        // it before the CR.
        if (last ? close + 1 != cr : (cr - close < 4 || close[1] != ',' || close[2] != '"')) {
            return false;
        }
        fields[i] = std::string_view(from, std::min(static_cast<std::size_t>(close - from), kSeriesRecordWidths[i]));
        open = close + 2;
    }
    pos_ = static_cast<std::size_t>(lf - data_.data()) + 1;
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
        if (atEnd()) {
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
