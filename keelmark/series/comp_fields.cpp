#include "keelmark/series/comp_fields.h"

#include "keelmark/services/message_service.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace km::series {

namespace {

struct RawField {
    FieldDesc<ComRecord> desc;
    unsigned flags;
};

#define KM_COM_RAW(label, type, width, flags) RawField{TABLE_FIELD_DESC(ComRecord, label, type, width), flags},
const RawField kRawFields[] = {KM_COMQ_FIELDS(KM_COM_RAW)};
#undef KM_COM_RAW
static_assert(std::size(kRawFields) == kComFieldCount);

constexpr std::size_t kLongestKey = 24; // the longest is 17 ("stargrindmemberno")

// Built once: the field list with its keys, the file order and the key index.
struct FieldIndex {
    std::vector<std::string> keys;
    std::vector<std::string> fileKeys;
    std::vector<ComField> fields;
    std::vector<const ComField*> fileOrder;
    std::unordered_map<std::string_view, const ComField*> byKey;

    FieldIndex()
    {
        keys.reserve(kComFieldCount);
        fileKeys.reserve(kComFieldCount);
        fields.reserve(kComFieldCount);
        int order = 0;
        for (std::size_t i = 0; i < std::size(kRawFields); ++i) {
            const RawField& raw = kRawFields[i];
            std::string key;
            std::string fileKey;
            if ((raw.flags & kComKeyless) == 0) {
                for (char c : raw.desc.label) {
                    key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                }
                fileKey = "comp" + key;
            } else if (raw.desc.label == "ISHIGHPT") {
                fileKey = "comphigh";
            }
            keys.push_back(std::move(key));
            fileKeys.push_back(std::move(fileKey));
            ComField f;
            f.number = static_cast<int>(i) + 1;
            f.desc = raw.desc;
            f.key = keys.back();
            f.fileKey = fileKeys.back();
            f.fileOrder = !f.key.empty() ? ++order : 0;
            f.multiLine = (raw.flags & kComMultiLine) != 0;
            fields.push_back(f);
        }
        for (auto& f : fields) {
            if (!f.key.empty()) {
                fileOrder.push_back(&f);
                byKey.emplace(f.key, &f);
            } else if (!f.fileKey.empty()) {
                f.fileOrder = ++order; // "comphigh" closes a competitor's records
            }
        }
        for (auto& f : fields) {
            if (f.key.empty() && !f.fileKey.empty()) {
                fileOrder.push_back(&f);
            }
        }
    }
};

const FieldIndex& Index()
{
    static const FieldIndex index;
    return index;
}

void CannotFindField(std::string_view key)
{
    km::services::ShowMessageOncePerOperation("Cannot find field " + std::string(key), "Cannot find field");
}

} // namespace

std::span<const ComField> ComFields()
{
    return Index().fields;
}

std::span<const ComField* const> ComFileFields()
{
    return Index().fileOrder;
}

const ComField* FindCompField(std::string_view key)
{
    while (!key.empty() && key.back() == ' ') {
        key.remove_suffix(1);
    }
    if (key.empty() || key.size() > kLongestKey) {
        return nullptr;
    }
    std::array<char, kLongestKey> lower{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        lower[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const auto& byKey = Index().byKey;
    const auto it = byKey.find(std::string_view(lower.data(), key.size()));
    return it == byKey.end() ? nullptr : it->second;
}

int CompFieldNumber(std::string_view key)
{
    const ComField* f = FindCompField(key);
    return f != nullptr ? f->number : 0;
}

std::string CompFieldText(const ComRecord& record, const ComField& field)
{
    const auto ref = field.desc.of(record);
    switch (ref.type) {
    case platform::tables::FieldType::String:
        return ref.asText().str();
    case platform::tables::FieldType::Long:
        return std::to_string(ref.asLong());
    case platform::tables::FieldType::Real:
        break;
    }
    // Six decimals, as the field has always been written ("0.500000"), in the point form.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, ref.asReal(), std::chars_format::fixed, 6).ptr;
    return std::string(buffer, end);
}

void SetCompFieldText(ComRecord& record, const ComField& field, std::string_view value)
{
    const auto ref = field.desc.of(record);
    switch (ref.type) {
    case platform::tables::FieldType::String:
        ref.setText(value);
        break;
    case platform::tables::FieldType::Long:
        ref.asLong() = TextToWhole(value);
        break;
    case platform::tables::FieldType::Real:
        ref.asReal() = TextToWhole(value);
        break;
    }
}

std::string GetCompField(std::string_view key)
{
    return GetCompField(COMQ.rec, key);
}

std::string GetCompField(const ComRecord& com, std::string_view key)
{
    const ComField* f = FindCompField(key);
    if (f == nullptr) {
        CannotFindField(key);
        return {};
    }
    return CompFieldText(com, *f);
}

void SetCompField(std::string_view key, std::string_view value)
{
    const ComField* f = FindCompField(key);
    if (f == nullptr) {
        CannotFindField(key);
        return;
    }
    SetCompFieldText(COMQ.rec, *f, value);
}

int IsCompFieldKey(std::string_view key)
{
    return FindCompField(key) != nullptr ? 1 : 0;
}

std::int64_t TextToWhole64(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    long double value = 0;
    bool digits = false;
    while (isDigit(i)) {
        value = value * 10 + (text[i++] - '0');
        digits = true;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        long double scale = 0.1L;
        while (isDigit(i)) {
            value += (text[i++] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    if (!digits || value == 0) {
        return 0; // also keeps 0 times a huge exponent from turning into "not a number"
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        bool negativeExponent = false;
        if (k < text.size() && (text[k] == '-' || text[k] == '+')) {
            negativeExponent = text[k] == '-';
            ++k;
        }
        if (isDigit(k)) {
            int exponent = 0;
            while (isDigit(k)) {
                exponent = std::min(exponent * 10 + (text[k++] - '0'), 1000);
            }
            value *= std::pow(10.0L, negativeExponent ? -exponent : exponent);
        }
    }
    if (!(value < kWholeHeld)) { // also catches infinity
        value = kWholeHeld;
    }
    const auto whole = static_cast<std::int64_t>(std::trunc(value));
    return negative ? -whole : whole;
}

std::int32_t TextToWhole(std::string_view text)
{
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(TextToWhole64(text), kLow, kHigh));
}

} // namespace km::series
