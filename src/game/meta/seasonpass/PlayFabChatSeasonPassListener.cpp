/*
 * Sends a season pass gift message to the team chat on a premium purchase, through a listener that
 * lives from Initialize until the component is destroyed.
 */
#include "game/meta/seasonpass/PlayFabChatSeasonPassListener.h"

#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

REGISTER_TYPE(PlayFabChatSeasonPassListener);

void PlayFabChatSeasonPassListener::Describe(Fields&) {}

void PlayFabChatSeasonPassListener::Initialize() {
    // A repeated call keeps the existing listener, so one purchase is not announced twice.
    if (!_listener) _listener = std::make_unique<Listener>(this);
}

void PlayFabChatSeasonPassListener::OnDestroy() {
    _listener.reset();
}

void PlayFabChatSeasonPassListener::Listener::OnPremiumPassPurchased() {
    if (SeasonPassEvents::IsActivatingFromBackend()) return;
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    // Without a team there is nobody to tell.
    if (!team || team->TeamID.empty()) return;
    if (const Ref<PlayfabChatModule> chat = SeasonPassServices::Chat()) chat->SendSeasonPassGift();
}

} // namespace pitfold
