#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/tables/text_field.h"

namespace platform::tables {

// ---- Field types --------------------------------------------------------------------------------

// The three kinds of field a table record holds: LONG (32-bit signed whole number, flags 0 or 1),
// REAL (64-bit floating point) and STRING(width) (a `Text<width>`).
enum class FieldType { Long, Real, String };

// The class a pointer to member belongs to, and the member's type.
template <class M> struct MemberTraits;
template <class C, class T> struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};
template <auto Member> using MemberClass = typename MemberTraits<decltype(Member)>::Class;

// Compares two values of one field: numbers by value, texts byte by byte (unsigned, case-sensitive)
// after the trailing blanks are clipped. Negative, 0 or positive.
inline int CompareValues(std::int32_t a, std::int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
// A number that is not a number sorts after every other and equal to another such, so that a sort
// always has one consistent order to follow.
inline int CompareValues(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN) {
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}
inline int CompareValues(const TextField& a, const TextField& b)
{
    const int c = a.view().compare(b.view());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares the field `Member` of two records.
template <auto Member> int CompareMember(const MemberClass<Member>& a, const MemberClass<Member>& b)
{
    return CompareValues(a.*Member, b.*Member);
}

// ---- Field descriptions (for access by label or number) ------------------------------------------

// One field of one record, typed at run time.
struct FieldRef {
    FieldType type = FieldType::Long;
    std::size_t width = 0; // texts only
    void* data = nullptr;

    std::int32_t& asLong() const { return *static_cast<std::int32_t*>(data); }
    double& asReal() const { return *static_cast<double*>(data); }
    TextField& asText() const { return *static_cast<TextField*>(data); }
    // Assigns a text field, cut at its width.
    void setText(std::string_view text) const { asText().assign(text, width); }
};

// One field of a record layout: its label, type, width and how to reach and compare it. A table's
// layout is an array of these, built from the same field list that declares the record.
template <class R> struct FieldDesc {
    std::string_view label;
    FieldType type = FieldType::Long;
    std::size_t width = 0;
    void* (*address)(R&) = nullptr;
    int (*compare)(const R&, const R&) = nullptr;

    FieldRef of(R& record) const { return FieldRef{type, width, address(record)}; }
    FieldRef of(const R& record) const { return FieldRef{type, width, address(const_cast<R&>(record))}; }
};

template <auto Member> void* FieldAddress(MemberClass<Member>& record)
{
    return &(record.*Member);
}

} // namespace platform::tables

// ---- Building a record and its description from one field list -----------------------------------
//
// A table's fields are listed once as an X-macro of entries `X(LABEL, TYPE, WIDTH, ...)` where TYPE
// is LONG, REAL or STRING and WIDTH is the text width (0 for numbers); further arguments are the
// table's own (key, file order, ...). Then
//     struct ComRecord { MY_FIELDS(TABLE_DECLARE_FIELD) };
// declares the members, and TABLE_FIELD_DESC(ComRecord, LABEL, TYPE, WIDTH) describes one.
#define TABLE_CTYPE_LONG(width) std::int32_t
#define TABLE_CTYPE_REAL(width) double
#define TABLE_CTYPE_STRING(width) ::platform::tables::Text<width>
#define TABLE_FIELD_TYPE_LONG ::platform::tables::FieldType::Long
#define TABLE_FIELD_TYPE_REAL ::platform::tables::FieldType::Real
#define TABLE_FIELD_TYPE_STRING ::platform::tables::FieldType::String

#define TABLE_DECLARE_FIELD(label, type, width, ...) TABLE_CTYPE_##type(width) label{};
#define TABLE_FIELD_DESC(Record, label, type, width)                                                                   \
    ::platform::tables::FieldDesc<Record>                                                                              \
    {                                                                                                                  \
#label, TABLE_FIELD_TYPE_##type, width, &::platform::tables::FieldAddress < &Record::label>,                   \
            &::platform::tables::CompareMember < &Record::label>                                                       \
    }
