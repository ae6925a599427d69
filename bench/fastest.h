// On a shared machine other work only ever adds time: each benchmark reports
// the fastest of its repetitions.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void with_fastest(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
