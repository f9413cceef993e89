/*
 * Holds cached profiles twice, as a live map and as the copy that is written and read.
 */
#pragma once

#include "game/save/IGameState.h"
#include "game/save/states/PlayerProfileData.h"

namespace pitfold {

/// Other players' profiles, by player id.
class PlayFabCacheModuleState : public IGameState, public IGameStateSerializationListener {
public:
    using Profiles = std::map<std::string, std::shared_ptr<PlayerProfileData>>;

    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
    void Describe(Fields& fields) override;

    Profiles PlayerProfiles;
    // Filled from `PlayerProfiles` before a save and emptied into it, or copied, after a load.
    Profiles SavablePlayerProfiles;
};

} // namespace pitfold
