/*
 * Picks the avatar pictures, avatar frames and team logos to use: those named by the component
 * beside the backend manager, or else the shipped assets. The three accessors differ only in the
 * member and the key they hand to Collection.
 */
#include "game/ui/home/profile/ProfileArt.h"

#include "engine/scene/Component.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/ui/home/profile/AvatarFramesCollection.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"

namespace pitfold {

/// The collections that the backend's prefab names for the profiles that it knows. It stands beside the backend's
/// modules, which know nothing of how a profile looks.
class ProfileArtCollections final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("AvatarPictures", AvatarPictures);
        fields("AvatarFrames", AvatarFrames);
        fields("TeamLogos", TeamLogos);
    }

    AssetRef<AvatarFramesCollection> AvatarFrames;
    AssetRef<PlayfabSpriteCollectionParameters> AvatarPictures;
    AssetRef<PlayfabSpriteCollectionParameters> TeamLogos;
};

REGISTER_TYPE(ProfileArtCollections);

namespace ProfileArt {
namespace {

// The member pointer lets one function serve the three collections, with T taken from the member's
// type.
template <class T>
const T& Collection(AssetRef<T> ProfileArtCollections::* member, const char* shippedKey) {
    const Ref<PlayfabManager> backend = PlayfabManager::Instance();
    const Ref<ProfileArtCollections> named = backend ? backend->Get<ProfileArtCollections>() : nullptr;
    // No backend, no component on it or an unset reference leads to the shipped collection. Each
    // collection is decided by itself, so one can be replaced while the others stay as shipped.
    if (named && (*named).*member) return *((*named).*member);
    return *Assets::Load<T>(shippedKey);
}

} // namespace

const PlayfabSpriteCollectionParameters& AvatarPictures() {
    return Collection(&ProfileArtCollections::AvatarPictures, "config/AvatarPictures");
}

const AvatarFramesCollection& AvatarFrames() {
    return Collection(&ProfileArtCollections::AvatarFrames, "config/AvatarFrames");
}

const PlayfabSpriteCollectionParameters& TeamLogos() {
    return Collection(&ProfileArtCollections::TeamLogos, "config/TeamLogos");
}

} // namespace ProfileArt
} // namespace pitfold
