#pragma once

#include "engine/scene/Component.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"

namespace pitfold {

/// Tells the team, on its gift channel, when the player buys the premium season pass. A pass that the backend hands
/// over was bought elsewhere, and says nothing.
class PlayFabChatSeasonPassListener final : public Component {
public:
    void Describe(Fields& fields) override;
    /// Starts listening; once is enough for the manager's life.
    void Initialize();

private:
    class Listener final : public ScopedSeasonPassListener<PlayFabChatSeasonPassListener> {
    public:
        using ScopedSeasonPassListener::ScopedSeasonPassListener;
        void OnPremiumPassPurchased() override;
    };

    void OnDestroy() override;

    std::unique_ptr<Listener> _listener;
};

} // namespace pitfold
