#pragma once

#include "engine/scene/Template.h"
#include "game/meta/races/classicrace/UIClassicRaceTrack.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class ClassicRaceManager;
class UiParticles;

/// "Zivoduzod Adiz Progression": one lane per participant, the stage, the goal or the result, and the time left. When
/// it opens after the player made progress, every marker runs from where it was last shown. A won race is left by
/// claiming its reward, which then offers the next race.
class UIClassicRaceProgressionScreen final : public UIScreenBase {
public:
    void Describe(Fields& fields) override;

    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void UpdateStateAndDisplay(ClassicRaceManager& manager);
    void UpdateStateAndDisplayWithAnimation(ClassicRaceManager& manager, Action callback);
    static void UpdateState(ClassicRaceProgressionScreenState& state, const ClassicRaceManager& manager);
    void DisplayState(bool displayRace, bool playWinParticles);
    void RefreshUI();
    void OnInfoButtonClicked();
    Task<> OnClaimRewardButtonClicked();
    void ShowReward(Ref<UIClassicRaceTrack> track);
    void OnCloseButtonClicked() override;
    void InvokeContinuationCallbackAndForgetIt();

    bool IsAnimating = false;
    bool IsClaimingRewards = false;
    /// Whether a claim, or the leave after a closed race, goes on after its screen has closed: its chest, the leave
    /// and the invitation to the next race are still to come.
    static bool IsLeadingOn() { return _leadsOn > 0; }
    const std::vector<Ref<UIClassicRaceTrack>>& Tracks() const { return _tracks; }

private:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    Task<> ActionBeforeOpen() override;
    Task<> ActionAfterOpen() override;
    Task<> ActionBeforeClose() override;
    void OnCloseAnimationComplete() override;

    void UpdateTimerLabel(DateTime now);
    void RemoveTracks();
    ClassicRaceTrackUIData TrackData(const ClassicRaceProgressionScreenState& state,
                                     const MetaEventParticipant& participant,
                                     const std::vector<MetaEventParticipant>& others) const;
    Ref<UIClassicRaceTrack> AddTrack(const ClassicRaceProgressionScreenState& state,
                                     const MetaEventParticipant& participant);
    void DisplayRace(const ClassicRaceProgressionScreenState& state, bool playParticlesForPlayer);
    void IncreaseTrackAnimationCompletionCounter(Action callback);
    void PlayParticles(Ref<RectTransform> container);
    Task<> WaitAndPlayParticles(Ref<RectTransform> container);
    void LeaveAfterClose();
    static Task<> RunClaim(Ref<UIClassicRaceProgressionScreen> screen);
    /// Counts in `_leadsOn` for as long as it is kept.
    static std::shared_ptr<void> LeadOn();

    static inline int _leadsOn = 0;

    Ref<Node> debugTools;
    Ref<Node> closeButton;
    Ref<TextLabel> timerLabel;
    Ref<TextLabel> descriptionLabel;
    Ref<TextLabel> stageProgressionLabel;
    Ref<Node> loadingScreen;
    Ref<Node> raceContainer;
    Prefab<UIClassicRaceTrack> trackTemplate;
    std::string inProgressLocalizeString;
    std::string wonRaceLocalizeString;
    std::string lostRaceLocalizeString;
    Ref<UiParticles> particles;

    std::vector<Ref<UIClassicRaceTrack>> _tracks;
    Action continuationCallback;
    std::optional<PopupTimeTracker> _popupTimeTracker;
    int trackAnimationCompletionCounter = 0;
};

} // namespace pitfold
