#include "platform/net/mail_headers.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace platform::net {
namespace {

std::string Base64(std::string_view bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned bits = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            bits = (bits << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0U);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= n ? digits[(bits >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

// Whether the byte begins a character of UTF-8 (is no continuation byte).
bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The characters a value of the extended form holds as they are (RFC 2231's attribute characters).
bool PlainInParameter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
        return true;
    }
    return std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos;
}

} // namespace

bool IsPlainAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string EncodedWords(std::string_view utf8)
{
    // 42 bytes make 56 characters of base64, which with "=?UTF-8?B?" and "?=" make 68: a word fits
    // on a line after "Subject: " or ' name="'.
    constexpr std::size_t kWordBytes = 42;
    std::string words;
    while (!utf8.empty()) {
        std::size_t take = std::min(kWordBytes, utf8.size());
        while (take < utf8.size() && take > 0 && !StartsCharacter(utf8[take])) {
            --take;
        }
        if (take == 0) { // no character boundary in reach: not UTF-8; the bytes go as they come
            take = std::min(kWordBytes, utf8.size());
        }
        words += (words.empty() ? "" : "\r\n ") + std::string("=?UTF-8?B?") + Base64(utf8.substr(0, take)) + "?=";
        utf8.remove_prefix(take);
    }
    return words;
}

std::string ExtendedParameter(std::string_view name, std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Pieces of up to 60 characters keep each line, with its parameter's name, well under 78.
    constexpr std::size_t kPiece = 60;
    std::vector<std::string> pieces(1, "UTF-8''");
    for (const char c : utf8) {
        std::string encoded(1, c);
        if (!PlainInParameter(c)) {
            const auto byte = static_cast<unsigned char>(c);
            encoded = {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
        }
        if (pieces.back().size() + encoded.size() > kPiece) {
            pieces.emplace_back();
        }
        pieces.back() += encoded;
    }
    const std::string named(name);
    if (pieces.size() == 1) {
        return named + "*=" + pieces.front();
    }
    std::string parameter;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        parameter += (i == 0 ? "" : ";\r\n ") + named + "*" + std::to_string(i) + "*=" + pieces[i];
    }
    return parameter;
}

} // namespace platform::net
