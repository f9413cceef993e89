#pragma once

#include "engine/scene/Template.h"

namespace pitfold {

class Sprite;
class UIProfileFrameItem;

struct AvatarFrame {
    /// The name of its sprite.
    std::string Id() const;
    void Describe(Fields& fields);

    AssetRef<Sprite> sprite;
    /// How the profile offers it, which also carries its effect.
    Prefab<UIProfileFrameItem> frameTemplate;
};

/// The frames that an avatar can have.
class AvatarFramesCollection : public Asset {
public:
    /// "af_3" also finds "af_00003". An unknown id gives the default.
    const AvatarFrame& GetWithId(const std::string& id) const;
    const AvatarFrame& GetGoldenFrameId() const { return GetWithId(goldenFrameId); }

    void Describe(Fields& fields) override;

    std::vector<AvatarFrame> Frames;
    AvatarFrame Default;
    /// What holders of the season pass are shown with.
    std::string goldenFrameId;
};

} // namespace pitfold
