#pragma once
// Runs a program's benchmarks with the usual console output and hands back the time per
// run of each, so that the program can print its ratios against the baseline it measured.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

/// Seconds per run, by benchmark name.
using Timings = std::map<std::string, double>;

class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                timings[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    Timings timings;
};

/// Parses the command line, runs the selected benchmarks and returns their timings.
inline Timings runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.timings;
}

}  // namespace bench
