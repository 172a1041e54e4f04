// Small text helpers used across the core.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// printf-style formatting; the formats quoted by the messages use %s and %d.
std::string FormatStr(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStrV(const char *fmt, va_list args);

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// Trimmed, each run of blanks and tabs inside made one blank.
std::string CollapseBlanks(std::string_view s);

// The middle value (the upper one of an even count); fallback when there are
// none or it is not above 0.
double PositiveMedian(std::vector<double> values, double fallback);

// Case folding of a-z only; every other byte compares by value.
char UpCaseAscii(char c);
char LowCaseAscii(char c);
std::string UpperCaseAscii(std::string_view s);
std::string LowerCaseAscii(std::string_view s);
int CompareTextAscii(std::string_view a, std::string_view b);
bool SameTextAscii(std::string_view a, std::string_view b);

// The order in which a user expects names listed: letters compared without
// regard to case or accents first (É with e, before z), then accents, then
// case, then bytes. Covers the Latin letters of Windows-1252 and Latin
// Extended-A; any other character compares by its code point.
int CompareTextLocale(std::string_view a, std::string_view b);

// %.0n: a number with digit grouping (",") and no decimals.
std::string FormatNumberGrouped(long long n);
// A byte count as messages give it: "512 MiB", "1.5 KiB", "100 bytes".
std::string ByteSizeText(uint64_t bytes);

bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
std::vector<std::string> SplitString(std::string_view s, char sep);
std::string JoinTexts(const std::vector<std::string> &texts, std::string_view sep);

} // namespace lintara
