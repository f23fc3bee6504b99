/*
 * Converts one byte at a time with ASCII-only tests, so the same name gives the same identifier
 * under every locale. ToMemberIdentifier builds on ToIdentifier and adds the one check that needs
 * to know the enclosing node. IsPlainIdentifier converts nothing: it only accepts or refuses a
 * text, with the same letter, digit and keyword tests. No state is kept between calls.
 */
#include "tools/catalog_gen/CatalogNames.h"

#include <algorithm>
#include <iterator>

namespace catalog_gen
{

namespace
{

// C++20 keywords and alternative operator spellings: none of them can name a member.
constexpr std::string_view Keywords[] = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
    "xor_eq",
};

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsKeyword(std::string_view text)
{
    return std::find(std::begin(Keywords), std::end(Keywords), text) != std::end(Keywords);
}

// Continuation bytes of a UTF-8 sequence (10xxxxxx) belong to the character before them.
bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

} // namespace

std::string ToIdentifier(std::string_view name)
{
    std::string identifier;
    // The extra byte is for an underscore put in front; the loop adds at most one character per
    // input byte.
    identifier.reserve(name.size() + 1);
    bool insideMultiByteCharacter = false;
    for (char c : name)
    {
        if (IsLetter(c) || IsDigit(c))
        {
            identifier += c;
        }
        else if (!(insideMultiByteCharacter && IsUtf8Continuation(c)))
        {
            // "é" is the two bytes C3 A9: C3 gives the underscore and A9 is skipped. A
            // continuation byte straight after an ASCII character still gets its own underscore.
            identifier += '_';
        }
        // Updated last, so that the test above sees the state left by the previous byte.
        insideMultiByteCharacter = (static_cast<unsigned char>(c) & 0x80u) != 0;
    }
    // The empty test must come first, because front() needs a character. An empty name becomes
    // "_".
    if (identifier.empty() || IsDigit(identifier.front()) || IsKeyword(identifier))
    {
        identifier.insert(identifier.begin(), '_');
    }
    return identifier;
}

std::string ToMemberIdentifier(std::string_view name, std::string_view enclosingIdentifier)
{
    std::string identifier = ToIdentifier(name);
    // Both sides are compared as identifiers, so "2_CIty" inside _2_CIty becomes __2_CIty.
    if (identifier == enclosingIdentifier)
    {
        identifier.insert(identifier.begin(), '_');
    }
    return identifier;
}

bool IsPlainIdentifier(std::string_view text)
{
    // all_of accepts an empty text, so emptiness has to be refused here.
    if (text.empty() || IsDigit(text.front()) || IsKeyword(text))
    {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

} // namespace catalog_gen
