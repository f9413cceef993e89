#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"

namespace pitfold {

/// The competitions that the player takes part in. Participants are not uploaded, but for the star tournament's, so a
/// download rebuilds them from what the event keeps.
class PlayFabSocialEventsState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    using Events = OrderedMap<std::string, std::shared_ptr<SocialEventData>>;

    std::string_view ServerStateKey() const override { return "SocialEvents"; }
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
    std::optional<Json> CreateServerSnapshot() override;
    void ProcessServerSnapshot(const std::string& json) override;
    void Describe(Fields& fields) override;

    Events EventsData;
    /// Used in their place while the device is offline.
    Events OfflineEventsData;
    Events SavableEventsData;
    Events SavableOfflineEventsData;
};

} // namespace pitfold
