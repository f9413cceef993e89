#pragma once

namespace pitfold {

/// What the whole game is told when a level is won.
struct LevelCompletedData {
    static const LevelCompletedData Empty;

    int Stars = 0;
    bool IsBreakTime = false;
};

inline constexpr LevelCompletedData LevelCompletedData::Empty{};

} // namespace pitfold
