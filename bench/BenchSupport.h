#pragma once
// What the benchmarks that compare two roads share: a scratch folder, a clock, turns taken in
// alternation so that both roads see the same machine, and the medians of Google Benchmark's repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

inline double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Medians {
    double measured = 0;
    double reference = 0;
    double ratio() const { return reference > 0 ? measured / reference : 0; }
};

// Runs the measured road and the reference road in turn, each after its own preparation (not timed),
// and gives the median of each.
inline Medians alternate(int turns, const std::function<void()>& prepare,
                         const std::function<void()>& measured, const std::function<void()>& reference) {
    std::vector<double> a, b;
    for (int i = 0; i < turns; ++i) {
        prepare();
        a.push_back(secondsOf(measured));
        prepare();
        b.push_back(secondsOf(reference));
    }
    return {median(a), median(b)};
}

// Keeps the median time of each benchmark's repetitions, by function name, so that a ratio comes from
// this very run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianReporter(bool realTime) : realTime_(realTime) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                seconds[run.run_name.function_name] =
                    realTime_ ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The ratio of two benchmarks' medians; 0 when either is missing.
    double ratio(const std::string& measured, const std::string& reference) const {
        const auto a = seconds.find(measured), b = seconds.find(reference);
        return a != seconds.end() && b != seconds.end() && b->second > 0 ? a->second / b->second : 0.0;
    }
    std::map<std::string, double> seconds;

private:
    bool realTime_;
};

// Runs the registered benchmarks into the reporter; interleaved, their repetitions take turns at random,
// so that a change in the machine's load falls on both arms (each repetition then runs fewer iterations:
// right for short frames, not for work that warms the allocator). The caller's own arguments come after
// and may override it. False when an argument is not one of Google Benchmark's.
inline bool runWithMedians(int argc, char** argv, MedianReporter& reporter, bool interleaved) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (interleaved) args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace bench
