#pragma once

namespace pitfold {

class PlayfabManager;

/// Stands in for the backend's data when the game starts without it.
class PlayfabOfflineModule {
public:
    void LoadFromLocalData(PlayfabManager& manager) const;
};

} // namespace pitfold
