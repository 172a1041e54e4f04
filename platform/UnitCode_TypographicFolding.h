// Court PDFs print curly quotes, ligatures, soft hyphens, special spaces and
// dashes where a keyboard types ' " fi - and a blank. Wherever text is compared
// as words (the index, searches, find, the cite check) both sides go through
// this one folding, so "don’t" in a transcript is found by "don't" typed.
// Stored text is never folded: it stays as printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// True when the folding replaces c, with what a keyboard types for it: empty
// for a soft hyphen or a zero-width character, several characters for ﬃ or
// …. Letter case is left as it is.
bool FoldTypographicChar(char32_t c, std::u32string_view &replacement);

// UTF-8 text, folded.
std::string FoldTypographic(std::string_view text);

// Characters, folded. With origins, for each character of the result the
// index in text of the character it comes from, then text.size(): a range of
// the folded text maps back to the printed characters it was made from.
std::u32string FoldTypographic(std::u32string_view text, std::vector<int> *origins = nullptr);

// How many characters of the printed UTF-8 text, from a 1-based column, fold
// to foldedLength characters: what a hit on an indexed word covers there
// ("ﬁle" is three printed characters for the four of file). Stops at the end
// of the text.
int PrintedLength(std::string_view text, int column, int foldedLength);

} // namespace lintara
