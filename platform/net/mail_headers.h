#pragma once

// Texts that are not plain ASCII in a mail's headers, in the two forms mail readers decode: encoded
// words for a header's text or a parameter that readers take as one (a subject, an attachment's
// name in its content type), and an extended parameter for an attachment's file name. Both keep
// every header line 7-bit and short, so that no server or reader has to guess an encoding or
// break a line.

#include <string>
#include <string_view>

namespace platform::net {

// Whether the text is plain ASCII, which goes into a header as it stands.
bool IsPlainAscii(std::string_view text);

// `utf8` as encoded words ("=?UTF-8?B?...?="), each at most 75 characters and holding whole
// characters only, the words separated by a folded line break ("\r\n ").
std::string EncodedWords(std::string_view utf8);

// The parameter `name` with the value `utf8` in the extended form ("filename*=UTF-8''R%C3%A9gate"):
// bytes other than letters, digits and a few marks as "%" and two hexadecimal digits; a long value
// is continued over numbered parameters ("filename*0*=...", "filename*1*=...") on lines of their
// own, each "%" triple kept whole.
std::string ExtendedParameter(std::string_view name, std::string_view utf8);

} // namespace platform::net
