/*
 * Gives access by text key to the fields of a competitor record. A table expanded from the
 * record's field list is turned, on first use, into one index holding each field's number, key and
 * place in the series file, and the lookups go through it. Getters and setters find the field
 * first, then convert between its stored type and text. The index is not rebuilt, so field
 * pointers can be kept and compared.
 */
#include "keelmark/series/comp_fields.h"

#include "keelmark/services/message_service.h"
#include "seriesrecords/field_text.h"

#include <array>
#include <charconv>
#include <string>
#include <unordered_map>
#include <utility>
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
// Ties the field list to the count that the index reserves its vectors by.
static_assert(std::size(kRawFields) == kComFieldCount);

// Sizes the lower-casing buffer in FindCompField, which rejects anything longer. A new field whose
// label exceeds it would be indexed but not found.
constexpr std::size_t kLongestKey = 24; // the longest is 17 ("stargrindmemberno")

// Built once: the field list with its keys, the file order and the key index.
struct FieldIndex {
    // Owns the characters that the key and fileKey views of the fields, and the keys of byKey,
    // point into.
    std::vector<std::string> keys;
    std::vector<std::string> fileKeys;
    std::vector<ComField> fields;
    std::vector<const ComField*> fileOrder;
    std::unordered_map<std::string_view, const ComField*> byKey;

    FieldIndex()
    {
        // The room must be reserved before the loop: a growing vector would move its strings, and
        // the views already taken of short ones would dangle.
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
            // Keyed fields are numbered 1 to 211 here while HANDLE and ISHIGHPT get 0; the next
            // loop then gives ISHIGHPT 212.
            f.fileOrder = !f.key.empty() ? ++order : 0;
            f.multiLine = (raw.flags & kComMultiLine) != 0;
            fields.push_back(f);
        }
        // Pointers to the fields are taken only now that the vector is complete and its elements
        // no longer move.
        for (auto& f : fields) {
            if (!f.key.empty()) {
                fileOrder.push_back(&f);
                byKey.emplace(f.key, &f);
            } else if (!f.fileKey.empty()) {
                f.fileOrder = ++order; // "comphigh" closes a competitor's records
            }
        }
        // A pass of its own puts the keyless field behind the keyed ones, so the position in the
        // list agrees with the field's own fileOrder.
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
    // The second text is the same for every key, which limits an operation to one such message
    // even when several keys are unknown.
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

// "HelmName  " loses its trailing blanks and is looked up as "helmname". Only the letters A to Z
// are folded, as when the index was built, so both sides agree.
const ComField* FindCompField(std::string_view key)
{
    while (!key.empty() && key.back() == ' ') {
        key.remove_suffix(1);
    }
    // This check also keeps the copy below within the bounds of the array.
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
    // The largest double takes 317 characters in this form (sign, 309 digits, point, six
    // decimals), so the buffer suffices and the error code is not looked at.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, ref.asReal(), std::chars_format::fixed, 6).ptr;
    return std::string(buffer, end);
}

// Writes straight into the record passed; storing the entry back in its table is left to the
// caller.
void SetCompFieldText(ComRecord& record, const ComField& field, std::string_view value)
{
    const auto ref = field.desc.of(record);
    switch (ref.type) {
    case platform::tables::FieldType::String: {
        // Held as the saved series file gives it back: a pasted line break, tab or Ctrl-Z is not shown
        // or published otherwise before a save than after it. A multi-line field keeps its lines.
        if (field.multiLine) {
            ref.setText(seriesrecords::MultiLineTextAsRead(value));
        } else {
            std::string buffer;
            ref.setText(seriesrecords::AsRead(value, buffer));
        }
        break;
    }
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
        // The empty text returned looks like a blank field; a caller that must tell the two apart
        // can ask IsCompFieldKey first.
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

} // namespace km::series
