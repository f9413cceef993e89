#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace pitfold {

/// Timings of one thing, in milliseconds.
class Samples {
public:
    template <class Work>
    static double Time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    void Add(double milliseconds) { _values.push_back(milliseconds); }
    size_t Count() const { return _values.size(); }
    double Median() { return Percentile(50); }
    /// The frames a second that a screen refreshed 60 times a second would show of these, each taking at least one of
    /// its refreshes.
    double ShownPerSecond() const {
        constexpr double RefreshMs = 1000.0 / 60;
        double total = 0;
        for (const double value : _values)
            total += std::max(value, RefreshMs);
        return total > 0 ? double(_values.size()) * 1000 / total : 0;
    }
    double Percentile(size_t percent) {
        std::ranges::sort(_values);
        return _values.at((_values.size() - 1) * percent / 100);
    }

private:
    std::vector<double> _values;
};

} // namespace pitfold
