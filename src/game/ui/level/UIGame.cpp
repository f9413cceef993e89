#include "game/ui/level/UIGame.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/levelplay/hole/Hole.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIPause.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/level/boosters/UIActivateGameBonusesContainer.h"
#include "game/ui/level/boosters/UIBonusShopPopup.h"
#include "game/ui/level/hud/HudCopies.h"
#include "game/ui/level/hud/UILevelTimer.h"
#include "game/ui/level/hud/UIRecipeItem.h"
#include "game/ui/level/hud/UISpecialItemDisplay.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/progress/SpritesheetPlayer.h"
#include "game/ui/widgets/rewards/XpTextLookupModel.h"

namespace pitfold {
namespace {

constexpr float SlideSeconds = 0.3f;

const struct FillsLevelHud {
    FillsLevelHud() {
        ILevelHud::Filled() = [] { return Ref<ILevelHud>(UIManager::Instance()->Game); };
    }
} fillsLevelHud;

} // namespace

REGISTER_TYPE(UIGame);
REGISTER_HANDLER(UIGame, PauseGame);

void UIGame::Describe(Fields& fields) {
    fields("_joystickObject", _joystickObject);
    fields("_timer", _timer);
    fields("bonusesContainer", _bonusesContainer);

    fields("_goalContainer", _goalContainer);
    fields("_goalItemContainer", _goalItemContainer);
    fields("_goalHorizontalLayout", _goalHorizontalLayout);
    fields("_recipeItemTemplate", _recipeItemTemplate);
    fields("_recipeSlotsTransforms", _recipeSlotsTransforms);
    fields("_collectParticleAtlas", _collectParticleAtlas);
    fields("_floatingIconImage", _floatingIconImage);

    fields("_floatingXpText", _floatingXpText);
    fields("_floatingXpImage", _floatingXpImage);
    fields("_xpTextLookupModel", _xpTextLookupModel);
    fields("_floatingXpSizeUp", _floatingXpSizeUp);

    fields("_sbhFillObjectAnimator", _sbhFillObjectAnimator);
    fields("_trailParticle", _trailParticle);
    fields("_boosterAnimator", _boosterAnimator);
    fields("sbhFillImage", _sbhFillImage);
    fields("_sbhProgressLabel", _sbhProgressLabel);
    fields("sbhImage", _sbhImage);
    fields("_sbhAnimationFinalPosition", _sbhAnimationFinalPosition);

    fields("_tutorialLevel1", _tutorialLevel1);
    fields("_tutorialLevelMove", _tutorialLevelMove);
    fields("_tutorialLevelUp", _tutorialLevelUp);
    fields("_tutorialGoalItems", _tutorialGoalItems);
    fields("TutoLevel1GrayArea", _tutoLevel1GrayArea);
    fields("TutoLevelSpecialLightning", _tutoLevelSpecialLightning);
    fields("TutoLevelSpecialChrono", _tutoLevelSpecialChrono);
    fields("_coinLevelHint", _coinLevelHint);

    fields("_collectableContainer", _collectableContainer);
    fields("_specialItemDisplays", _specialItemDisplays);
    fields("_weeklyItemObject", _weeklyItemObject);
    fields("_flashEventObject", _flashEventObject);
    fields("_flashEventText", _flashEventText);
}

void UIGame::Initialize() {
    if (std::exchange(_isInitialized, true)) return;
    _recipeParticleAnimation = std::make_shared<SpritesheetAnimationModel>(_collectParticleAtlas);
    _floatingImagePool = HudCopies::PoolOf(_floatingIconImage);
    _xpDisplay.Initialize(this, _floatingXpImage, _floatingXpText, _xpTextLookupModel);
}

void UIGame::Show() {
    constexpr float PauseWithoutHome = 0.5f;
    constexpr float PauseAfter = 0.2f;
    SetActive(true);
    for (Ref<Node> bubble : {_tutorialLevel1, _tutorialLevelMove, _tutorialLevelUp})
        bubble->SetActive(false);
    _goalContainer->SetAnchoredPosition({});
    for (Ref<Node> slot : _recipeSlotsTransforms)
        slot->SetLocalScale(0);
    _bonusesContainer->Hide();

    Ref<UIAnimationQueue> queue = UIManager::Instance()->AnimationQueue;
    if (PfdSaveGame::Get<PlayerState>().Level() < IApp::Settings().MaxLevelHomeSkip)
        queue->AddInterval(PauseWithoutHome);
    queue->AddCallback(this, "Game UI", [this](Action end) { ShowGameUI(std::move(end)); });
    queue->AddInterval(PauseAfter);
}

void UIGame::ShowGameUI(Action end) {
    constexpr float BoostersDelay = 0.4f;
    _bonusesContainer->Show(SlideSeconds, BoostersDelay);
    ShowUsedSlots();
    for (Ref<Node> slot : _recipeSlotsTransforms) {
        Tween growth = Tween::Scale(slot, 1.0f, SlideSeconds).Ease(Ease::OutBack);
        if (slot == _recipeSlotsTransforms.front()) growth.OnComplete(end);
    }
}

void UIGame::Hide() {
    constexpr float HiddenHeight = 500;
    UiTween::AnchoredMoveY(_goalContainer, HiddenHeight, SlideSeconds);
    _bonusesContainer->Hide(SlideSeconds);
}

void UIGame::PauseGame() {
    UIManager::Instance()->GamePause->Open();
}
void UIGame::AskQuitConfirm() {
    UIManager::Instance()->GameQuitConfirm->Open();
}

void UIGame::ShowXpText(Vec3 position, int xp, int itemLevel, float sizeMultiplier, std::string_view color) {
    Initialize();
    if (xp != 0) _xpDisplay.ShowXpText(position, xp, itemLevel, sizeMultiplier, color);
}

void UIGame::ShowSizeUp(Vec3 position) {
    FloatUp(position, _floatingXpSizeUp->GetText());
}

void UIGame::ShowLevelUp(Vec3 position, int level) {
    FloatUp(position, Strings::Format("size_level_exclamation", level + 1));
}

void UIGame::FloatUp(Vec3 position, const std::string& text) {
    constexpr HudCopies::Drift Rise{.Distance = 50, .Seconds = 1, .FadeDelay = 0.5f, .FadeSeconds = 0.5f};
    Ref<TextLabel> label = HudCopies::Make(_floatingXpSizeUp);
    label->SetText(Strings::Resolve(text));
    label->GetNode()->SetPosition(GetSpawnPosition(position));
    HudCopies::DriftAway(label, Rise).OnComplete([label] { label->GetNode()->Destroy(); });
}

Vec3 UIGame::GetSpawnPosition(Vec3 position) const {
    constexpr float LevelOfWidestArch = 20;
    float growth = Math::Clamp01(float(IGameManager::Instance()->LocalPlayer()->Level()) / LevelOfWidestArch);
    float radius = GetNode()->WorldScale().x * Math::Lerp(2.0f, 5.0f, growth) * Math::Lerp(80.0f, 60.0f, growth);

    // Round the hole, which the camera frames above the middle of the screen: round the middle, the texts would
    // land on the hole's own size label.
    const Ref<Hole> hole = IGameManager::Instance()->LocalPlayer();
    Vec2 center = hole ? Vec2(HudCopies::OnScreen(hole->Position())) : Canvas::ScreenSize() / 2.0f;
    Vec3 point = HudCopies::OnScreen(position);
    float across = point.x - center.x;
    point.y = center.y + (std::abs(across) > radius ? radius : std::sqrt(radius * radius - across * across));
    return point;
}

void UIGame::InitializeActivableBonus(std::vector<Ref<ActivableGameBonus>> bonuses) {
    _bonusesContainer->InitializeActivableBonus(bonuses);
}

void UIGame::CheckBonus(Action callback) {
    _bonusesContainer->CheckBonus(std::move(callback));
}
void UIGame::UpdateBonusCount() {
    _bonusesContainer->UpdateBonusCount();
}

void UIGame::OpenBonusShop(Ref<GameBonus> bonus) {
    Ref<UIBonusShopPopup> shop = UIManager::Instance()->BonusShopPopup;
    shop->SetBonus(bonus);
    shop->Open();
}

void UIGame::UpdateSBHFill(float fillAmount, const std::string& labelContent) {
    float fill = Math::Clamp01(fillAmount);
    _sbhFillImage->FillAmount = fill;
    _sbhProgressLabel->SetText(labelContent.empty() ? fmt::format("{}%", int(fill * 100)) : labelContent);
}

float UIGame::PlaySBHSwirlAnimation() {
    _trailParticle->Clear();
    _sbhImage->SetActive(false);
    _boosterAnimator->SetActive(true);
    _boosterAnimator->SetTrigger("Play");
    return _boosterAnimator->Clips().at(0)->Length;
}

void UIGame::HideSBHSwirlAnimation() {
    _boosterAnimator->SetActive(false);
}
void UIGame::SetSBHImageVisible(bool visible) {
    _sbhImage->SetActive(visible);
}
void UIGame::SetSBHFillVisible(bool visible) {
    _sbhFillObjectAnimator->SetActive(visible);
}

void UIGame::SetTime(int seconds, int max) {
    _timer->SetTime(seconds, max);
}
void UIGame::AddTimerSeconds(int currentTime, int seconds) {
    _timer->AddTimerSeconds(currentTime, seconds);
}
void UIGame::RemoveTimerSeconds(int currentTime, int seconds) {
    _timer->RemoveTimerSeconds(currentTime, seconds);
}
void UIGame::ShowFreezeTime() {
    _timer->ShowFreezeTime(_bonusesContainer->ShowFreezeTime());
}
void UIGame::HideFreezeTime() {
    _timer->HideFreezeTime();
}
void UIGame::ShowRedFlag() {
    _timer->ShowRedFlag();
}
Ref<Node> UIGame::TimerTransform() const {
    return _timer->TimerTransform();
}

} // namespace pitfold
