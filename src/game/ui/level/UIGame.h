#pragma once

#include "core/object/Pool.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/config/GameSettings.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/ui/level/hud/UIGameXPDisplay.h"

namespace pitfold {

class ActivableGameBonus;
class Animator;
class CanvasGroup;
class FallingItem;
class FallingItemDefinition;
class GameBonus;
class Joystick;
class RectTransform;
class SpritesheetAnimationModel;
class UIActivateGameBonusesContainer;
class UILevelTimer;
class UIRecipeItem;
class UISpecialItemDisplay;
class UiParticles;

/// The HUD of a running level. It holds no rules: the level and the game flow decide, and it shows, taking and giving
/// positions as `ILevelHud` says. It may be called while it is inactive.
///
/// Its code is split by area: UIGame.cpp, then UIGameGoals, -Counters and -Tutorials.
class UIGame final : public Component, public ILevelHud {
public:
    struct InGameReward {
        AssetRef<Sprite> Icon;
        int Quantity = 0;
    };

    void Describe(Fields& fields) override;

    /// Queues the steps that bring the goals and the boosters in.
    void Show();
    /// Slides away, for a lost level.
    void Hide();
    void Close() { SetActive(false); }
    void PauseGame();
    void AskQuitConfirm();

    // Goals
    void AddGoal(const std::string& id, AssetRef<Sprite> icon, int count) override;
    void ResetGoals() override;
    void UpdateGoal(std::string_view id, int count) override;
    void UpdateGoalOnly(std::string_view id, int count, bool shake) override;
    void ShowRecipeIcon(Owner owner, Vec3 position, std::string_view id, AssetRef<Sprite> picture,
                        Action onComplete) override;
    Vec3 GetRecipeIconPosition(std::string_view id) const;
    void UpdateGoalLayout(bool animate);
    void OnGoalItemValidated(Ref<UIRecipeItem> card);

    Rect ClearView() const override;

    // Floating texts
    void ShowXpText(Vec3 position, int xp, int itemLevel, float sizeMultiplier, std::string_view color) override;
    void ShowSizeUp(Vec3 position) override;
    void ShowLevelUp(Vec3 position, int level) override;
    /// Where a text that floats from that point starts, and which way it drifts (1 up, -1 down): on an arch over the
    /// hole, `lift` pixels further out, or under the hole when above it the text, `height` pixels high, would drift
    /// `rise` pixels up under the top bar.
    struct FloatingStart {
        Vec3 At;
        float Direction = 1;
    };
    FloatingStart GetSpawnPosition(Vec3 position, float rise = 0, float height = 0, float lift = 0) const;
    /// How far the "+N" texts drift, in pixels.
    float XpRise() const;

    // Counters
    void HideAllSpecialItemIcons();
    void ShowSpecialItemIcon(Owner owner, Ref<FallingItem> item, Action onComplete) override;
    void SetSpecialItemCount(const FallingItemDefinition& item, int count) override;
    void SetWeeklyItem(AssetRef<Sprite> icon);
    void SetWeeklyItemCount(int count) override;
    void ShowWeeklyIcon(Owner owner, Ref<FallingItem> item, Action onComplete) override;
    void SetDuelEventReward(int reward);
    void SetReward(GameSettings::RewardType type, int quantity) override;

    // Boosters
    void InitializeActivableBonus(std::vector<Ref<ActivableGameBonus>> bonuses);
    void CheckBonus(Action callback);
    void UpdateBonusCount();
    void OpenBonusShop(Ref<GameBonus> bonus);

    // The super hole's gauge
    void UpdateSBHFill(float fillAmount, const std::string& labelContent = {}) override;
    float PlaySBHSwirlAnimation() override;
    void HideSBHSwirlAnimation();
    void SetSBHImageVisible(bool visible) override;
    void SetSBHFillVisible(bool visible) override;
    Ref<Node> SBHAnimationFinalPosition() const override { return _sbhAnimationFinalPosition; }

    // The timer; see `UILevelTimer`
    void SetTime(int seconds, int max);
    void AddTimerSeconds(int currentTime, int seconds);
    void RemoveTimerSeconds(int currentTime, int seconds);
    void ShowFreezeTime() override;
    void HideFreezeTime() override;
    void ShowRedFlag() override;
    Ref<Node> TimerTransform() const;

    // Tutorials
    /// Queues whatever this level has to explain, and then hands the player the joystick.
    void ShowAnyTutorial();
    void FirstTutoPlayerHasMoved() override;
    void FirstTutoPlayerHasLevelUp() override;
    void FirstTutoPlayerHasCollectAll() override;

    /// Won so far in this level, by the name of the reward's type.
    std::map<std::string, InGameReward> Rewards;

private:
    void OnCreate() override { Initialize(); }
    void OnEnable() override;
    void OnDisable() override;
    void Initialize();
    void ShowGameUI(Action end);
    void FloatUp(Vec3 position, const std::string& text);

    Ref<UIRecipeItem> FindCard(std::string_view id) const;
    void ShowUsedSlots();
    void FitGoals();
    /// From where the cards show now, when given.
    void MoveCardsToSlots(const std::vector<Vec3>* from);
    void DOAnimateGoalIcon(Ref<Image> icon, Vec3 start, Vec3 end, float side, Action onComplete);

    Ref<UISpecialItemDisplay> FindCounter(const FallingItemDefinition& item) const;
    void FlyToCounter(Ref<FallingItem> item, Ref<UISpecialItemDisplay> counter, Action onComplete);
    void ShowCollectableContainer(Ref<Node> target, Action onComplete);
    void ShowCollectableTarget(Ref<Node> target, Action onComplete);
    /// The counters of the running features' own items, for as long as the HUD is on.
    Task<> SetupDynamicSpecialItemDisplays(int pass);
    void ResetDynamicSpecialItemDisplays();

    void CheckMalus(Action end);
    Task<> CheckGameMechanicTutorials(Action end);
    void CheckNewPlayerTutorial(Action end);
    void EnableJoystick(Action end);
    void FirstTutoShowGoals();
    void FirstTutoPlayerHasLearnedGoals();

    Ref<Joystick> _joystickObject;
    Ref<UILevelTimer> _timer;
    Ref<UIActivateGameBonusesContainer> _bonusesContainer;

    Ref<RectTransform> _goalContainer;
    Ref<RectTransform> _goalItemContainer;
    Ref<RectTransform> _goalHorizontalLayout;
    Prefab<UIRecipeItem> _recipeItemTemplate;
    std::vector<Ref<Node>> _recipeSlotsTransforms;
    /// What the keys of the burst's frames start with.
    std::string _collectParticleAtlas;
    Ref<Image> _floatingIconImage;

    Ref<TextLabel> _floatingXpText;
    Ref<Image> _floatingXpImage;
    AssetRef<XpTextLookupModel> _xpTextLookupModel;
    Ref<TextLabel> _floatingXpSizeUp;

    Ref<Node> _sbhFillObjectAnimator;
    Ref<UiParticles> _trailParticle;
    Ref<Animator> _boosterAnimator;
    Ref<Image> _sbhFillImage;
    Ref<TextLabel> _sbhProgressLabel;
    Ref<Node> _sbhImage;
    Ref<Node> _sbhAnimationFinalPosition;

    Ref<Node> _tutorialLevel1;
    Ref<Node> _tutorialLevelMove;
    Ref<Node> _tutorialLevelUp;
    Ref<CanvasGroup> _tutorialGoalItems;
    Ref<Image> _tutoLevel1GrayArea;
    Ref<CanvasGroup> _tutoLevelSpecialLightning;
    Ref<CanvasGroup> _tutoLevelSpecialChrono;
    Ref<CanvasGroup> _coinLevelHint;

    Ref<RectTransform> _collectableContainer;
    std::vector<Ref<UISpecialItemDisplay>> _specialItemDisplays;
    std::vector<Ref<UISpecialItemDisplay>> _dynamicSpecialItemDisplays;
    /// A setup that was still loading when the HUD went off adds nothing.
    int _dynamicDisplaysPass = 0;
    Ref<UISpecialItemDisplay> _weeklyItemObject;
    Ref<Node> _flashEventObject;
    Ref<TextLabel> _flashEventText;

    /// In the order of their slots.
    std::vector<Ref<UIRecipeItem>> _recipeItems;
    std::shared_ptr<SpritesheetAnimationModel> _recipeParticleAnimation;
    Pool<Ref<Image>> _floatingImagePool;
    UIGameXPDisplay _xpDisplay;
    AssetRef<Sprite> _weeklyIcon;
    double _popupMoveTimeShown = 0;
    bool _isInitialized = false;
};

} // namespace pitfold
