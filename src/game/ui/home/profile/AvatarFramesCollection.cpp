/*
 * Finds avatar frames by the last path segment of their sprite's key, and falls back to a default
 * so that a lookup yields a frame for any id.
 */
#include "game/ui/home/profile/AvatarFramesCollection.h"

#include "core/text/Text.h"
#include "engine/ui/Sprite.h"
#include "game/ui/home/profile/UIProfileItems.h"

namespace pitfold {

REGISTER_TYPE(AvatarFramesCollection);

void AvatarFrame::Describe(Fields& fields) {
    fields("sprite", sprite);
    fields("frameTemplate", frameTemplate);
}

std::string AvatarFrame::Id() const {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole key is the id.
    return sprite.Key().substr(sprite.Key().rfind('/') + 1);
}

void AvatarFramesCollection::Describe(Fields& fields) {
    fields("Frames", Frames);
    fields("Default", Default);
    fields("goldenFrameId", goldenFrameId);
}

const AvatarFrame& AvatarFramesCollection::GetWithId(const std::string& id) const {
    auto found = std::ranges::find(Frames, id, &AvatarFrame::Id);
    const std::vector<std::string> parts = Text::Split(id, '_');
    // An exact match wins. Only the first two parts count here, so "af_3_x" also finds "af_00003".
    if (const auto number = parts.size() >= 2 ? Text::ParseInt(parts[1]) : std::nullopt;
        number && found == Frames.end())
        found = std::ranges::find(Frames, fmt::format("{}_{:05}", parts[0], *number), &AvatarFrame::Id);
    return found == Frames.end() ? Default : *found;
}

} // namespace pitfold
