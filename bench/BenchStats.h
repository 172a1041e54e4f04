// Small figures the timing benchmarks share.
#pragma once

#include <chrono>
#include <vector>

namespace lintara::bench {

double Ms(std::chrono::steady_clock::duration d);
// The p-quantile (0..1) of the samples, nearest rank; 0 without samples.
double Percentile(std::vector<double> v, double p);

} // namespace lintara::bench
