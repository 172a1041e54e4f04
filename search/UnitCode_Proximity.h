// "Within N words": a group of words each of whose occurrences counts when
// every other word of the group stands within N words of it in the same
// transcript, counting every printed word as a reader does (ignored words
// too; line and page breaks do not matter). The search merges the index's
// positions in memory like a phrase, then counts the printed words of the
// lines where the index finds the words near each other.
#pragma once

#include <string>
#include <vector>

namespace lintara {

inline constexpr int kMinNearDistance = 1;
inline constexpr int kMaxNearDistance = 100;
inline constexpr int kMaxNearWords = 4;

extern const char *const SNearDistanceRange;
extern const char *const SNearTooFewWords;
extern const char *const SNearTooManyWords; // one %d: the words to remove

// Checks a group and its distance; throws ESearchCriteria with the message above.
void CheckNearCriterion(size_t wordCount, int distance);
// The distance as the user typed it: a whole number from 1 to 100, else the
// range message.
int ParseNearDistance(const std::string &text);

// The occurrences of one transcript that qualify. positions[d] holds the
// ascending word positions of the group's d-th distinct word, counts[d] how
// often the group names it: a word named twice needs another occurrence of
// itself within the distance (a word near itself). Returns, per distinct word,
// the positions that qualify.
std::vector<std::vector<int>> NearOccurrences(const std::vector<std::vector<int>> &positions,
                                              const std::vector<int> &counts, int distance);

// "truck within 5 words of driver"; with more words "truck within 5 words of driver, ledger".
std::string DescribeNear(const std::vector<std::string> &words, int distance);

} // namespace lintara
