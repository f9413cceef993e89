/*
 * Shows another player's profile card from the cached profile data, with a short pop of the
 * container. Close adds a sound to what Hide does.
 */
#include "game/ui/home/profile/UIExternalProfile.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/profile/UIProfileCard.h"

namespace pitfold {

REGISTER_TYPE(UIExternalProfile);
REGISTER_HANDLER(UIExternalProfile, Close);

void UIExternalProfile::Describe(Fields& fields) {
    fields("_container", _container);
    fields("_card", _card);
}

void UIExternalProfile::Show(const std::string& playerId) {
    const auto profile = PlayfabManager::Instance()->CacheModule->GetProfileData(playerId);
    // Leaves before anything is touched, so a panel that is already open keeps its present player.
    if (!profile) return;
    _card->Populate(*profile, false);
    SetActive(true);
    // Starts 5% too large and settles at 1 in 0.2 seconds; OutBack dips slightly below 1 on the
    // way.
    _container->SetLocalScale(1.05f);
    Tween::Scale(_container, 1, 0.2f).Ease(Ease::OutBack);
}

void UIExternalProfile::Close() {
    HomeFeedback::Play(&SoundParameters::SFX_Menu_MainHome_OpenCloseMenu);
    Hide();
}

} // namespace pitfold
