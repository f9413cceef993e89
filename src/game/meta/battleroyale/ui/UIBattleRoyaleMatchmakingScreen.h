#pragma once

#include "engine/anim/Tween.h"
#include "game/config/SoundParameters.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/battleroyale/ui/BattleRoyaleScreenModels.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;
class TextLabel;
class UIAvatar;

/// The field gathering for a run: avatars pop in one by one while the counter climbs to everyone, then the player
/// may go on.
class UIBattleRoyaleMatchmakingScreen final : public UIScreenBaseOf<UIBattleRoyaleMatchmakingScreenVM> {
public:
    using VM = UIBattleRoyaleMatchmakingScreenVM;

    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<VM> viewModel) override;
    void OnContinueButton();
    void Close() override;

    /// What the counter reads once the avatar of that step has appeared.
    static int CountAtStep(int step, int participants, int avatars);

private:
    void PlayMatchmaking();
    void SetCounter(int count);

    Ref<TextLabel> playerCountLabel;
    std::vector<Ref<UIAvatar>> participantAvatars;
    Ref<Node> continueButtonContainer;
    Ref<Button> continueButton;
    float initialDelay = 0.5f;
    float delayBetweenParticipants = 0.5f;
    float playerAvatarPunch = 0.5f;
    float playerAvatarPunchDuration = 0.2f;
    float playerCountLabelPunch = 0.3f;
    float playerCountLabelPunchDuration = 0.1f;
    AudioData popSound;

    Tween _sequence;
    /// The continue button, from an opening until the close.
    OwnerSpan _untilClose;
    int _participants = 0;
    int _shown = 0;
};

} // namespace pitfold
