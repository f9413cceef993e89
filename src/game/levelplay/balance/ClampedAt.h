#pragma once

#include <algorithm>
#include <vector>

namespace pitfold {

/// The entry of a tuning table whose ends stand for everything beyond them; `fallback` when the table is empty.
template <class T>
T ClampedAt(const std::vector<T>& table, int index, std::type_identity_t<T> fallback) {
    if (table.empty()) return fallback;
    return table[std::clamp(index, 0, int(table.size()) - 1)];
}

} // namespace pitfold
