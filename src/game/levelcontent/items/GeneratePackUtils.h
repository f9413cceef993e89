#pragma once

#include <algorithm>
#include <array>

namespace pitfold {

namespace GeneratePackUtils {

/// The usual experience of an item of that level; the ends of the table stand for everything beyond them.
constexpr int GetXp(int level) {
    constexpr std::array table{1, 4, 10, 15, 25, 30};
    return table[std::clamp(level, 0, int(table.size()) - 1)];
}

} // namespace GeneratePackUtils

} // namespace pitfold
