#pragma once

#include "engine/assets/AssetRef.h"

namespace pitfold {

class Sprite;

/// Avatars, frames or emblems, by the id that is stored for a player or a team.
class PlayfabSpriteCollectionParameters final : public Asset {
public:
    void Describe(Fields& fields) override;

    /// "avatar_12" also finds "avatar_00012". An unknown id gives the default.
    AssetRef<Sprite> GetSpriteWithId(const std::string& id) const;

    AssetRef<Sprite> DefaultSprite;
    AssetRef<Sprite> NoTeamSprite;
    OrderedMap<std::string, AssetRef<Sprite>> Sprites;
};

} // namespace pitfold
