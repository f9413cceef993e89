#pragma once

#include "engine/anim/Tween.h"
#include "engine/assets/AssetRef.h"
#include "engine/ui/text/Strings.h"
#include "game/config/SoundParameters.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/battleroyale/ui/BattleRoyaleMainScreenViewModel.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class AnimationClip;
class BattleRoyaleAnimationSettings;
class BattleRoyaleAvatarPositioner;
class BattleRoyaleAvatarView;
class BattleRoyaleStageView;
class Button;
class RectTransform;
class TextLabel;
class Timeline;
class Timer;
class UITimer;

/// The run as a climb of platforms: the field stands on the current one, and each opening replays what happened
/// since the player last looked, as jumps to the next platform, falls, and counters that roll.
class UIBattleRoyaleMainScreen final : public UIScreenBaseOf<BattleRoyaleMainScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<BattleRoyaleMainScreenViewModel> viewModel) override;
    void OnInfoButton();
    Task<> OnTapToContinueButtonClickedAsync();
    /// For the timelines: sends every avatar with a target on its jump, one shortly after another.
    void JumpParticipants();
    /// For the timelines.
    void PlayJumpSound();
    void PlayFallSound();
    void PlayShuttleSound();
    /// For the shuttle's timeline: the field hops out of the basket onto the first platform.
    void ShuttleArrived();

private:
    Task<> ActionBeforeClose() override;
    void OnCloseAnimationComplete() override;
    void OnDestroy() override;

    void InitializeStageVisibility(int stage);
    void FillAvatars(int stage);
    bool ShouldPlayShuttleAnimation() const;
    /// After a level, the game reloads behind this screen.
    bool ShouldShowLoadingOnClose() const;
    Task<> UpdateView(int stage, bool expired, bool position);
    Task<> UpdateStatusText(BattleRoyaleState::Result result, bool expired, int stage, CancellationToken token);
    Task<> UpdateLevelCounterText(int stage, bool instant, CancellationToken token);
    Task<> UpdateParticipantCounter(BattleRoyaleStateSnapshot snapshot, bool expired, bool instant,
                                    CancellationToken token);
    Task<> SetCounterText(Ref<TextLabel> label, std::string text, bool instant, CancellationToken token);
    Task<> TryPlayAnimations(CancellationToken token);
    Task<> PlayTapToContinueAnimation(CancellationToken token);
    Task<> PlaySnapshotAnimation(BattleRoyaleStateSnapshot snapshot, CancellationToken token);
    Task<> PlayProgressedAnimation(BattleRoyaleStateSnapshot snapshot, CancellationToken token);
    Task<> PlayFailedAnimation(BattleRoyaleStateSnapshot snapshot, CancellationToken token);
    Task<> PlayProgressTexts(BattleRoyaleStateSnapshot snapshot, CancellationToken token);
    Task<> PlayPlatformTimeline(int stage, bool playerProgresses, CancellationToken token);
    void SetJumpTargets(int stage, bool playerProgresses);
    void FadeOutNonProgressingBots(BattleRoyaleStateSnapshot snapshot, CancellationToken token);
    void ActivateParticipants();
    Ref<BattleRoyaleStageView> StageAt(int index) const;
    void AddSequence(Tween sequence);
    void KillAllSequences();
    void StopDirector();
    void CancelAnimations();

    Ref<Button> _infoButton;
    Ref<Button> _closeButton;
    Ref<Button> _tapToContinueButton;
    Ref<TextLabel> _tapToContinueText;
    Ref<UITimer> _uiTimer;
    Ref<TextLabel> _statusText;
    Ref<TextLabel> _levelCounterText;
    Ref<TextLabel> _playerCounterText;
    std::vector<Ref<BattleRoyaleStageView>> _stageViews;
    Ref<Timeline> _director;
    AssetRef<AnimationClip> _shuttleArrivePlayable;
    AssetRef<BattleRoyaleAnimationSettings> _animationSettings;
    Ref<Node> _resultContainer;
    Ref<Node> _failText;
    int _maxFailingBotAvatars = 3;
    std::vector<Ref<BattleRoyaleAvatarView>> _botAvatars;
    Ref<BattleRoyaleAvatarView> _playerAvatar;
    LocalizedString statusDefault;
    LocalizedString statusFailed;
    LocalizedString statusProgressed;
    LocalizedString statusWon;
    Ref<RectTransform> _shuttleBasket;
    AudioData _jumpSound;
    AudioData _fallSound;
    AudioData _shuttleSound;
    float _jumpStagger = 0.04f;

    std::vector<Tween> _activeSequences;
    std::unique_ptr<BattleRoyaleAvatarPositioner> _avatarPositioner;
    std::vector<Ref<BattleRoyaleAvatarView>> _tempBotAvatars;
    std::vector<Ref<BattleRoyaleAvatarView>> _shuttlePassengers;
    bool _hasOpenedMainPopupThisSession = false;
    std::shared_ptr<CancellationSource> _animationCancellationTokenSource;
    std::shared_ptr<Timer> _timer;
    /// The close, info and continue buttons, from an opening until the close begins.
    OwnerSpan _buttonsHeard;
};

} // namespace pitfold
