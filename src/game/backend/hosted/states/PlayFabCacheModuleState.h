/*
 * Declares a saved cache of player profiles held in two maps, one for use in play and one for the
 * save, with hooks that pass the entries between them.
 */
#pragma once

#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// Other players' profiles, by player id.
class PlayFabCacheModuleState : public IGameState, public IGameStateSerializationListener {
public:
    using Profiles = std::map<std::string, std::shared_ptr<PlayerProfileData>>;

    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
    void Describe(Fields& fields) override;

    Profiles PlayerProfiles;
    Profiles SavablePlayerProfiles;
};

} // namespace pitfold
