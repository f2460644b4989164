#pragma once
// What the benchmarks that compare two roads share: a scratch folder, a clock, and turns taken in
// alternation so that both roads see the same machine.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    return {median(a), median(b)};
}

} // namespace bench
