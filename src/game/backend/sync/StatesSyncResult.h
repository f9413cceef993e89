#pragma once

namespace pitfold {

struct StatesSyncResult {
    /// The exchange with the backend was completed.
    bool IsSuccess = false;
    /// The backend reported a conflict, and nothing was applied.
    bool ConflictResolutionNeeded = false;

    bool operator==(const StatesSyncResult&) const = default;
};

} // namespace pitfold
