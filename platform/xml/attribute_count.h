#pragma once

// How many attributes the elements of a document carry, told from its bytes alone, before any
// reader parses it: Qt's reader takes time that grows with the square of one element's attribute
// count, so a document with an element of many thousands must be refused before it is parsed.

#include <cstddef>
#include <string_view>

namespace platform::xml {

// The largest number of attributes on one start tag of the document (UTF-8, or any encoding in
// which "<", ">", "=" and the quotes are single ASCII bytes). Attributes are counted by their "="
// outside quoted values, so the count is never below what a reader finds; comments, CDATA
// sections, processing instructions, declarations and end tags count for nothing. A document that
// is not well-formed gets a count all the same (a reader refuses it anyway).
std::size_t MostAttributesOfAnElement(std::string_view document);

} // namespace platform::xml
