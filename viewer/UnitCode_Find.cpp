/*
 * Walks a list of transcript IDs as a ring: one step back gives the stop of a search through all
 * transcripts, and one step forward gives the next transcript to search.
 */
#include "viewer/UnitCode_Find.h"

#include <algorithm>

namespace lintara {

int StopTranscriptOf(const std::vector<int> &order, int currentID)
{
    if (order.size() <= 1)
        return -1;
    auto it = std::find(order.begin(), order.end(), currentID);
    // An unlisted ID is treated like the first one: with {4, 7, 9}, both 4 and 5 give 9.
    if (it == order.end() || it == order.begin())
        return order.back();
    return *(it - 1);
}

int NextTranscriptOf(const std::vector<int> &order, int currentID)
{
    if (order.empty())
        return -1;
    auto it = std::find(order.begin(), order.end(), currentID);
    if (it == order.end() || it + 1 == order.end())
        return order.front();
    return *(it + 1);
}

} // namespace lintara
