#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/Rewards.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class Sprite;

/// Plays a chest for the reward screen.
class Chest : public SingletonMB<Chest> {
public:
    struct RewardObject {
        RewardType Type = RewardType::None;
        AssetRef<pitfold::Sprite> Sprite;
        int Quantity = 0;
    };
};

} // namespace pitfold
