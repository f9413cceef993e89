#include "game/ui/home/profile/ProfileArt.h"

#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/ui/home/profile/AvatarFramesCollection.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"

namespace pitfold::ProfileArt {
namespace {

template <class T>
const T& Collection(AssetRef<T> PlayfabCacheModule::* member, const char* shippedKey) {
    const Ref<PlayfabManager> backend = PlayfabManager::Instance();
    if (backend && backend->CacheModule && (*backend->CacheModule).*member) return *((*backend->CacheModule).*member);
    return *Assets::Load<T>(shippedKey);
}

} // namespace

const PlayfabSpriteCollectionParameters& AvatarPictures() {
    return Collection(&PlayfabCacheModule::AvatarPictures, "config/AvatarPictures");
}

const AvatarFramesCollection& AvatarFrames() {
    return Collection(&PlayfabCacheModule::AvatarFrames, "config/AvatarFrames");
}

const PlayfabSpriteCollectionParameters& TeamLogos() {
    return Collection(&PlayfabCacheModule::TeamLogos, "config/TeamLogos");
}

} // namespace pitfold::ProfileArt
