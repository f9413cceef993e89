#pragma once

namespace pitfold {

/// Which part of the game the frame rate, long frames and memory are measured for, for a file that only says so.
/// `PerformanceMonitor` is the component that measures.
class IPerformanceMonitor {
public:
    enum class Phase { Loading, Menu, Game };

    /// Makes the monitor; does nothing while one exists.
    static void Create();
    static void SetMenu() { State = Phase::Menu; }
    static void SetGameplay() { State = Phase::Game; }
    static void SetLoading() { State = Phase::Loading; }

    static inline Phase State = Phase::Loading;

protected:
    ~IPerformanceMonitor() = default;
};

} // namespace pitfold
