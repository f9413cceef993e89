#include "game/save/states/PlayFabSocialEventsState.h"

#include "game/save/states/CollectionsHelper.h"

namespace pitfold {

void PlayFabSocialEventsState::Describe(Fields& fields) {
    fields("EventsData", SavableEventsData);
    fields("OfflineEventsData", SavableOfflineEventsData, Mark::LocalOnly);
}

void PlayFabSocialEventsState::OnBeforeSerialize() {
    CollectionsHelper::SafelyMoveToCleanDestination(EventsData, SavableEventsData);
    CollectionsHelper::SafelyMoveToCleanDestination(OfflineEventsData, SavableOfflineEventsData);
}

void PlayFabSocialEventsState::OnAfterDeserialize() {
    CollectionsHelper::SafelyMove(SavableEventsData, EventsData);
    CollectionsHelper::SafelyMove(SavableOfflineEventsData, OfflineEventsData);
}

} // namespace pitfold
