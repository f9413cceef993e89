#pragma once

#include "core/async/Routine.h"
#include "engine/assets/Assets.h"
#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Animator;
class Button;
class Image;
class RaceSoloManager;
class RectTransform;
class ScrollView;
class Sprite;
class TextLabel;
class UiParticles;
class UIRaceSoloCheckpoint;

/// The climb: the driller digs up through a chamber for each checkpoint towards the surface, with a bar of points
/// beside her. It shows what the player saw last, and then digs (or falls) through what has happened since.
class UIRaceSoloScreen final : public UIScreenBase {
public:
    void Describe(Fields& fields) override;

    static Ref<UIRaceSoloScreen> Instance() { return _instance; }

    void UpdateStateAndDisplay(const RaceSoloManager& manager);
    void UpdateStateAndDisplayWithAnimation(const RaceSoloManager& manager);
    void ResetState();
    void DisplayState();
    void LockClaimButtons(bool locked);
    void FocusOnTivvy();
    /// Where no claim shows in the view, scrolls to the highest chest that has one: the driller's own chamber may be
    /// claimed already while a chest below it still waits.
    void BringAClaimIntoView();
    bool IsAnimatingTivvy() const { return _isAnimatingTivvy; }

    void OnClaimAllButtonClicked();
    void OnInfoButtonClicked();
    void OnInfoClosed();
    void OnContinueButtonClicked() { Close(); }

    /// Heights in the ladder, from its foot: of the bar's fill, of the tunnel's top, and of the driller.
    struct Progression {
        float Fill = 0;
        float Tunnel = 0;
        float TivvyY = 0;
    };
    Progression CalculateProgression(int score, int bestScore) const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    Task<> ActionAfterOpen() override;
    void OnCloseAnimationComplete() override;

    void InitializeStateIfNeeded();
    static void UpdateState(RaceSoloScreenState& state, const RaceSoloManager& manager);
    static void UpdateStateExceptScore(RaceSoloScreenState& state, const RaceSoloManager& manager);
    static void ValidateScoreProgression(RaceSoloScreenState& state, const RaceSoloManager& manager);
    int ScoreAt(int position) const;
    int BestScore(int fallback) const;
    Ref<UIRaceSoloCheckpoint> AddCheckpoint();
    void RemoveLastCheckpoint();
    void PlaceMarkersAndSeparators();
    void PaintSeparators();
    void ShowRestingLook(int score);
    void ShowButtons();
    void UpdateTimerLabel(DateTime now);
    void PlayFirstTimeProgressionAnimation();
    float SeparatorY(const UIRaceSoloCheckpoint& checkpoint, int value) const;
    float MarkerY(const UIRaceSoloCheckpoint& checkpoint) const;
    const UIRaceSoloCheckpoint& Next(int reachedIndex) const;
    float GetNormalizedPositionToCenter(float y) const;
    float GetNormalizedPositionInViewport(float y) const;
    void OnRewardButtonClicked(UIRaceSoloCheckpoint* checkpoint);
    void OnClaimButtonClicked(UIRaceSoloCheckpoint* checkpoint);
    static Task<> ClaimCheckpoint(Ref<UIRaceSoloScreen> screen, Ref<UIRaceSoloCheckpoint> checkpoint);

    // The points animation
    Routine PointsUpdateRoutine();
    Routine MovePointsRoutine(int startValue, int targetValue, bool isFirst, bool isLast);
    std::pair<int, int> GetCheckpointsToAnimateIndices(int smallerValue, int greaterValue) const;
    void SetPoints(int min, int max, int value);
    void SetTivvyY(float y);
    void SetTunnelHeight(float height);
    void SetBarHeight(float height);
    void Squash(Ref<Node> node, Vec3 to, float seconds, float delay = 0);
    void PlayThruster(bool play);
    void OnAnimationStopped();

    Ref<Node> timeLeftGo;
    Ref<TextLabel> timeLeftLabel;
    Ref<TextLabel> descriptionLabel;
    Ref<Node> closeButton;
    Ref<ScrollView> scrollRect;
    Ref<RectTransform> checkpointsContainer;
    Ref<UIRaceSoloCheckpoint> checkpointTemplate;
    Ref<Node> claimAllButton;
    Ref<Node> continueButton;
    Ref<Node> infoScreen;
    Ref<RectTransform> tivvyRect;
    Ref<RectTransform> tivvyRectUp;
    Ref<RectTransform> tivvyTunnelTransform;
    Ref<UiParticles> tivvyDigEffect;
    Ref<UiParticles> tivvyThrusterEffect;
    Ref<Animator> tivvyPanicEffect;
    Ref<Animator> tivvyAnimator;
    Ref<Node> tivvyCaveObject;
    Ref<Node> tivvyOutsideObject;
    Ref<Node> tivvyAOCaveObject;
    std::vector<Ref<Node>> tivvyDirtCaveObject;
    std::vector<Ref<Node>> tivvyAOoutsideObject;
    Ref<RectTransform> progressionContainer;
    Ref<RectTransform> progressBar;
    Ref<Node> progressBarSeparatorsTemplate;
    AssetRef<Sprite> progressBarSeparatorsOffSprite;
    AssetRef<Sprite> progressBarSeparatorsOnSprite;
    Ref<Node> progressBarCheckPointLevelTemplate;
    Ref<Node> progressBarPlayerAnchor;
    Ref<Node> progressBarPlayerProgressionTransform;
    Ref<TextLabel> progressBarPlayerProgressionLevelText;
    float firstTimeScrollAnimationDuration = 2;
    /// The panel for testers, hidden until its toggle opens it.
    Ref<Node> debugTools;

    std::vector<Ref<UIRaceSoloCheckpoint>> checkpoints;
    RoutineHandle pointsUpdateRoutine;
    bool _isAnimatingTivvy = false;
    bool _thrusterPlaying = false;
    RaceSoloScreenState state;
    std::optional<PopupTimeTracker> _popupTimeTracker;

    static inline Ref<UIRaceSoloScreen> _instance;
};

} // namespace pitfold
