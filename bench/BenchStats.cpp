/*
 * Converts durations to milliseconds and picks nearest-rank percentiles from timing samples.
 */
#include "BenchStats.h"

#include <algorithm>
#include <cmath>

namespace lintara::bench {

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // With five sorted samples and p = 0.9, lround(3.6) = 4 picks the largest. The min keeps p
    // above 1 inside the vector.
    return v[std::min(v.size() - 1, static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1))))];
}

} // namespace lintara::bench
