#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// Where two forms of a state differ, in words and cut to a length that suits a log line.
struct ChangedPaths {
    static constexpr size_t MaxLoggedRootProps = 25;
    static constexpr size_t MaxLoggedSubProps = 80;

    /// Counts every line, and keeps the first few.
    struct Lines {
        size_t Capacity;
        size_t Total = 0;
        std::vector<std::string> Listed;

        bool IsFull() const { return Listed.size() >= Capacity; }
        void Add(std::string line);
        std::string ToString() const;
    };

    /// The top-level members that differ, and what differs inside them.
    Lines Roots{MaxLoggedRootProps};
    Lines Details{MaxLoggedSubProps};
};

ChangedPaths CollectChangedPaths(const Json& snapshot, const Json& current);

} // namespace pitfold
