#include "game/meta/shared/KeptEntry.h"

#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

void KeptEntry::Describe(Fields& fields) {
    fields("FoundAt", FoundAt);
    fields("JoinedAt", JoinedAt);
    fields("WindowEnd", WindowEnd);
    fields("Record", Record);
}

std::shared_ptr<SocialEventData> KeptEntry::CopyOfRecord(const std::string& id) {
    const std::shared_ptr<SocialEventData> record = SocialEventManager::FindEvent(id);
    return record ? std::make_shared<SocialEventData>(DeepCopy(*record)) : nullptr;
}

void KeptEntry::PutBackRecord() const {
    if (!Record || Record->Id.empty()) return;
    PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData[Record->Id] =
        std::make_shared<SocialEventData>(DeepCopy(*Record));
    PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
}

} // namespace pitfold
