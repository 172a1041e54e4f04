/*
 * Validates and reads the settings of a "within N words" search, picks out the occurrences of each
 * word that have enough of the other words close by, and phrases the search for display.
 * CheckNearCriterion reports a fault through ESearchCriteria naming the criterion at fault, while
 * ParseNearDistance throws a plain Exception.
 */
#include "search/UnitCode_Proximity.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_SearchCriteria.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace lintara {

const char *const SNearDistanceRange =
    "The number of words in a \"within\" search must be a whole number from 1 to 100.";
const char *const SNearTooFewWords = "You must enter at least two words in a \"within\" search.";
const char *const SNearTooManyWords = "The maximum number of words you can have in a \"within\" search is 4.\n\n"
                                      "Please remove %d word(s) from your \"within\" search.";

void CheckNearCriterion(size_t wordCount, int distance)
{
    if (wordCount < 2)
        throw ESearchCriteria(SNearTooFewWords, TSearchCriterion::NearWords);
    if (wordCount > static_cast<size_t>(kMaxNearWords))
        throw ESearchCriteria(FormatStr(SNearTooManyWords, static_cast<int>(wordCount) - kMaxNearWords),
                              TSearchCriterion::NearWords);
    if (distance < kMinNearDistance || distance > kMaxNearDistance)
        throw ESearchCriteria(SNearDistanceRange, TSearchCriterion::NearDistance);
}

int ParseNearDistance(const std::string &text)
{
    const std::string t = Trim(text);
    // Allowing at most three digits keeps atoi within int. So "007" reads as 7, while "0100" is
    // refused before any range check.
    if (t.empty() || t.size() > 3 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw Exception(SNearDistanceRange);
    const int n = std::atoi(t.c_str());
    if (n < kMinNearDistance || n > kMaxNearDistance)
        throw Exception(SNearDistanceRange);
    return n;
}

// Each positions[e] must be sorted ascending, because around() searches it by bisection. counts[e]
// is how many occurrences of word e must lie within distance of a qualifying position. The result
// holds, for each word, its qualifying positions in their input order.
std::vector<std::vector<int>> NearOccurrences(const std::vector<std::vector<int>> &positions,
                                              const std::vector<int> &counts, int distance)
{
    const size_t words = positions.size();
    std::vector<std::vector<int>> qualifying(words);
    // Occurrences of word e in [p - distance, p + distance].
    auto around = [&](size_t e, int p) {
        const auto &list = positions[e];
        const auto from = std::lower_bound(list.begin(), list.end(), p - distance);
        const auto to = std::upper_bound(from, list.end(), p + distance);
        return static_cast<int>(to - from);
    };
    for (size_t d = 0; d < words; ++d) {
        for (int p : positions[d]) {
            bool ok = true;
            for (size_t e = 0; e < words && ok; ++e) {
                // The occurrence itself is not a neighbour of itself.
                const int needed = e == d ? counts[e] - 1 : counts[e];
                if (needed > 0)
                    ok = around(e, p) - (e == d ? 1 : 0) >= needed;
            }
            if (ok)
                qualifying[d].push_back(p);
        }
    }
    return qualifying;
}

std::string DescribeNear(const std::vector<std::string> &words, int distance)
{
    if (words.empty())
        return {};
    std::string others;
    for (size_t i = 1; i < words.size(); ++i) {
        if (i > 1)
            others += ", ";
        others += words[i];
    }
    // For example, {"car", "red", "fast"} with distance 3 gives "car within 3 words of red, fast".
    return words[0] + " within " + std::to_string(distance) + (distance == 1 ? " word of " : " words of ") + others;
}

} // namespace lintara
