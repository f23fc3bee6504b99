#pragma once
// Small text helpers shared by the command-line readers of both programs.

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace engine
{

// The text with its control characters escaped (\x0a), so that a message quoting it stays one line.
inline std::string EscapeControlCharacters(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
        {
            constexpr char Hex[] = "0123456789abcdef";
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xf];
        }
        else
        {
            escaped += c;
        }
    }
    return escaped;
}

// The whole text as one number of type T; false for anything else (blanks, trailing characters, overflow).
template <class T> bool ParseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

} // namespace engine
