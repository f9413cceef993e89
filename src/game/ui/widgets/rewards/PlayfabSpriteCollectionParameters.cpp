/*
 * Maps stored ids to sprites, trying the exact id first and then one with its number padded to
 * five digits.
 */
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"

#include "core/text/Text.h"
#include "engine/ui/Sprite.h"

namespace pitfold {

REGISTER_TYPE(PlayfabSpriteCollectionParameters);

void PlayfabSpriteCollectionParameters::Describe(Fields& fields) {
    fields("DefaultSprite", DefaultSprite);
    fields("NoTeamSprite", NoTeamSprite);
    fields("Sprites", Sprites);
}

AssetRef<Sprite> PlayfabSpriteCollectionParameters::GetSpriteWithId(const std::string& id) const {
    if (Sprites.contains(id)) return Sprites.at(id);
    // Only the first two parts count: "frame_7_gold" looks for "frame_00007". An id with no number
    // in second place gets the default.
    const std::vector<std::string> parts = Text::Split(id, '_');
    const std::optional<int> number = parts.size() >= 2 ? Text::ParseInt(parts[1]) : std::nullopt;
    if (!number) return DefaultSprite;
    const auto padded = Sprites.find(Text::Format("{0}_{1:D5}", parts[0], *number));
    return padded == Sprites.end() ? DefaultSprite : padded->second;
}

} // namespace pitfold
