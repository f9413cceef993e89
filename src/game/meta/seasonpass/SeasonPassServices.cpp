/*
 * Looks up the three services that only the season pass adds to the shared ones, asking each
 * singleton anew on every call so that no reference is kept here.
 */
#include "game/meta/seasonpass/SeasonPassServices.h"

#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/ui/screens/UIScreenManager.h"
#include "game/ui/widgets/buttons/FrameEventsBroadcaster.h"

namespace pitfold {

Ref<FrameEventsBroadcaster> SeasonPassServices::FrameEvents() {
    return FrameEventsBroadcaster::Instance();
}

Ref<PlayfabChatModule> SeasonPassServices::Chat() {
    return PlayfabChatModule::Instance();
}

Ref<IUIService> SeasonPassServices::ScreenService() {
    return Ref<IUIService>(UIScreenManager::Instance());
}

} // namespace pitfold
