#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// The identity and profile as older builds kept them. The profile now lives in `AccountState`.
class PlayFabState : public IGameState {
public:
    void Describe(Fields& fields) override;

    std::string PlayFabId;
    std::string PlayFabConnectionId;
    std::string DisplayName = "New Player";
    std::string Country;
    std::string AvatarPictureId;
    std::string AvatarFrameId;
};

} // namespace pitfold
