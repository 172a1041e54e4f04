// Text in memory is UTF-8; files from court reporters are UTF-8 or Windows-1252.
// This unit converts between the two and measures UTF-8 text in characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lintara {

bool IsValidUtf8(std::string_view s);

// Every byte is a Windows-1252 character; the five bytes that code page leaves
// undefined map to the C1 controls of the same value, so the round trip is exact.
std::string Cp1252ToUtf8(std::string_view s);

// Each character with a Windows-1252 code becomes that byte; any other character
// keeps its UTF-8 bytes, and so does a byte that is not valid UTF-8.
std::string Utf8ToCp1252(std::string_view s);
void AppendUtf8ToCp1252(std::string &out, std::string_view s);

// File bytes to UTF-8: a byte-order mark is dropped, valid UTF-8 is kept as it
// is, anything else is read as Windows-1252.
std::string DecodeTextBytes(std::string_view bytes);

// The Windows-1252 byte of a character, or -1 when the code page has none.
int Cp1252Code(char32_t c);
char32_t Cp1252ToUnicode(unsigned char b);

// The character at s[pos], advancing pos past it. A byte that starts no valid
// sequence is returned as U+FFFD and skipped alone.
char32_t NextCodePoint(std::string_view s, size_t &pos);
void AppendUtf8(std::string &out, char32_t c);
// All characters of s, decoded.
std::u32string DecodeUtf8(std::string_view s);
bool IsAscii(std::string_view s);

// Lengths and positions counted in characters (code points).
size_t Utf8Length(std::string_view s);
// The byte offset of character index chars, or s.size() beyond the end.
size_t Utf8Offset(std::string_view s, size_t chars);
// Up to count characters from character index first.
std::string_view Utf8Mid(std::string_view s, size_t first, size_t count = std::string_view::npos);

} // namespace lintara
