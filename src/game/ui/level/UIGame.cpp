/*
 * Brings the HUD of a level in and out, works out which part of the screen it leaves clear, places
 * the texts that float round the hole, and passes gauge, booster and timer calls on to their
 * widgets. `Show` puts everything in its starting state at once and queues the entrance, which
 * `ShowGameUI` plays when its turn comes. `ClearView` measures the bars and the tutorial bubbles,
 * and `GetSpawnPosition` uses that to choose between the space over the hole and the space under
 * it. `FloatUp` ties these together for the size and level texts. The pools and models that the
 * goal icons and "+N" texts need come from `Initialize`, which therefore has to run before either
 * is used.
 */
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

// Its constructor runs during static initialization, before `main`, and stores a lookup, not a
// HUD. The UI manager is asked anew at each call, so the answer follows whichever one exists then,
// and is null while there is none.
const struct FillsLevelHud {
    FillsLevelHud() {
        ILevelHud::Filled() = [] {
            const Ref<UIManager> ui = UIManager::Instance();
            return ui ? Ref<ILevelHud>(ui->Game) : nullptr;
        };
    }
} fillsLevelHud;

} // namespace

REGISTER_TYPE(UIGame);
REGISTER_HANDLER(UIGame, PauseGame);

// The keys are strings of their own and don't always match the members: "bonusesContainer" fills
// `_bonusesContainer`, and "TutoLevel1GrayArea" fills `_tutoLevel1GrayArea`. Renaming a member
// leaves its key as it is.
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
    // `exchange` returns the old flag while setting it, so the first call goes on and later ones
    // leave. `OnCreate` is one caller; `AddGoal` and `ShowXpText` call it too, because they can
    // come before it.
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
    // Takes back the slide of `Hide`, which leaves the container 500 units up.
    _goalContainer->SetAnchoredPosition({});
    // The slots start from nothing, because `ShowGameUI` grows them to 1.
    for (Ref<Node> slot : _recipeSlotsTransforms)
        slot->SetLocalScale(0);
    _bonusesContainer->Hide();

    Ref<UIAnimationQueue> queue = UIManager::Instance()->AnimationQueue;
    // The extra wait is for low levels: with a `MaxLevelHomeSkip` of 5, a player at level 4 waits
    // half a second more and one at level 5 does not.
    if (PfdSaveGame::Get<PlayerState>().Level() < IApp::Settings().MaxLevelHomeSkip)
        queue->AddInterval(PauseWithoutHome);
    queue->AddCallback(this, "Game UI", [this](Action end) { ShowGameUI(std::move(end)); });
    queue->AddInterval(PauseAfter);
}

void UIGame::ShowGameUI(Action end) {
    constexpr float BoostersDelay = 0.4f;
    _bonusesContainer->Show(SlideSeconds, BoostersDelay);
    // Has to come before the slots grow: it switches off the slots that have no goal and fits the
    // row to its room.
    ShowUsedSlots();
    for (Ref<Node> slot : _recipeSlotsTransforms) {
        Tween growth = Tween::Scale(slot, 1.0f, SlideSeconds).Ease(Ease::OutBack);
        // The slots grow for the same time, so one of them can speak for the rest: `end` goes to
        // the front slot alone and is called once, not once per slot. The list must therefore hold
        // at least one slot for this step to end.
        if (slot == _recipeSlotsTransforms.front()) growth.OnComplete(end);
    }
}

// Starts the slides and returns at once; the HUD's node stays active until `Close`.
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

namespace {

/// The top of what a node draws: of its own rect, or of its children's when it is only a point to hang them from.
float CoveredTop(const Ref<Node>& node) {
    // A rect without area marks a mere anchor point, so its direct children are measured instead.
    // Hidden children don't count, and with none showing the result is 0, which leaves the `max`
    // in `ClearView` unchanged.
    const Rect own = RectTransform::Of(node)->WorldRect();
    if (own.width > 0 && own.height > 0) return own.Max().y;
    float top = 0;
    for (const Ref<Node>& child : node->Children())
        if (child->IsActive()) top = std::max(top, RectTransform::Of(child)->WorldRect().Max().y);
    return top;
}

} // namespace

// The y axis points up. `top` starts at the screen's upper edge and sinks to the lowest lower edge
// among the top parts, while `bottom` starts at 0 and rises to the highest upper edge among the
// low ones.
Rect UIGame::ClearView() const {
    const Vec2 screen = Canvas::ScreenSize();
    float top = screen.y;
    // The top bar hangs from the top of the screen; while it slides, measure it where it comes to rest.
    const Ref<Node> parent = _goalContainer->GetNode()->Parent();
    // At rest the anchored y is 0, so its present value, scaled to the screen, is the way still to
    // go. At 500 under a parent scaled by 2 this is -1000, and a part seen at y 2700 counts as
    // being at 1700.
    const float slideLeft = -_goalContainer->AnchoredPosition().y * (parent ? parent->WorldScale().y : 1);
    for (const Ref<RectTransform>& part :
         {RectTransform::Of(_timer->GetNode()), _goalItemContainer, _collectableContainer})
        if (part && part->GetNode()->IsActive()) top = std::min(top, part->WorldRect().y + slideLeft);
    float bottom = 0;
    if (const std::optional<Rect> bar = _bonusesContainer->CoveredRect()) bottom = std::max(bottom, bar->Max().y);
    // A lesson's bubble stands low over the level while it shows.
    for (const Ref<Node>& hint : {_tutorialLevel1, _tutorialLevelMove, _tutorialLevelUp})
        if (hint && hint->IsActive()) bottom = std::max(bottom, CoveredTop(hint));
    // These hints fade, so one that is active but fully transparent takes no room.
    for (const Ref<CanvasGroup>& hint : {_tutoLevelSpecialLightning, _tutoLevelSpecialChrono, _coinLevelHint})
        if (hint && hint->GetNode()->IsActive() && hint->Alpha > 0)
            bottom = std::max(bottom, CoveredTop(hint->GetNode()));
    top = Math::Clamp(top, 0.0f, screen.y);
    // When the two sides overlap, the result is an empty rect and not one of negative height: with
    // a `top` of 300 and a `bottom` of 500, y is 300 and the height 0.
    return Rect{0, std::min(bottom, top), screen.x, std::max(0.0f, top - bottom)};
}

void UIGame::ShowXpText(Vec3 position, int xp, int itemLevel, float sizeMultiplier, std::string_view color) {
    Initialize();
    if (xp != 0) _xpDisplay.ShowXpText(position, xp, itemLevel, sizeMultiplier, color);
}

void UIGame::ShowSizeUp(Vec3 position) {
    FloatUp(position, _floatingXpSizeUp->GetText());
}

void UIGame::ShowLevelUp(Vec3 position, int level) {
    // Levels are counted from 0 here and shown from 1, so level 2 reads as 3.
    FloatUp(position, Strings::Format("size_level_exclamation", level + 1));
}

float UIGame::XpRise() const {
    // Turns the distance from canvas units into screen pixels: at a world scale of 2 the texts
    // rise twice `RiseDistance`.
    return UIGameXPDisplay::RiseDistance * GetNode()->WorldScale().y;
}

void UIGame::FloatUp(Vec3 position, const std::string& text) {
    constexpr HudCopies::Drift Rise{.Distance = 50, .Seconds = 1, .FadeDelay = 0.5f, .FadeSeconds = 0.5f};
    // Beyond the whole way of the "+N" of the swallow that brought it, with room for the tallest of them.
    constexpr float XpTextRoom = 170;
    // Each call floats a copy of its own, so texts may overlap in time; the copy is destroyed when
    // its drift ends. The fade starts at 0.5 s and lasts 0.5 s, ending together with the drift.
    Ref<TextLabel> label = HudCopies::Make(_floatingXpSizeUp);
    label->SetText(Strings::Resolve(text));
    const float scale = GetNode()->WorldScale().y;
    const float height = RectTransform::Of(label->GetNode())->Height() * scale;
    const FloatingStart start =
        GetSpawnPosition(position, Rise.Distance * scale, height, XpRise() + XpTextRoom * scale);
    label->GetNode()->SetPosition(start.At);
    // The sign carries the direction: under the hole, 50 becomes -50. The distance goes in
    // unscaled here, whereas `GetSpawnPosition` was given it in pixels.
    HudCopies::DriftAway(label, {Rise.Distance * start.Direction, Rise.Seconds, Rise.FadeDelay, Rise.FadeSeconds})
        .OnComplete([label] { label->GetNode()->Destroy(); });
}

UIGame::FloatingStart UIGame::GetSpawnPosition(Vec3 position, float rise, float height, float lift) const {
    constexpr float LevelOfWidestArch = 20;
    float growth = Math::Clamp01(float(IGameManager::Instance()->LocalPlayer()->Level()) / LevelOfWidestArch);
    // The arch widens with the hole's level up to 20. Before the canvas scale it is 2 * 80 = 160
    // at level 0, 3.5 * 70 = 245 at level 10, and 5 * 60 = 300 from level 20 on.
    float radius = GetNode()->WorldScale().x * Math::Lerp(2.0f, 5.0f, growth) * Math::Lerp(80.0f, 60.0f, growth);

    // Round the hole, which the camera frames above the middle of the screen: round the middle, the texts would
    // land on the hole itself.
    const Ref<Hole> hole = IGameManager::Instance()->LocalPlayer();
    Vec2 center = hole ? Vec2(HudCopies::OnScreen(hole->Position())) : Canvas::ScreenSize() / 2.0f;
    Vec3 point = HudCopies::OnScreen(position);
    float across = point.x - center.x;
    // The height of the circle above `across`: with a radius of 250 and 150 to the side,
    // sqrt(62500 - 22500) = 200. Points further out than the radius take the whole radius, which
    // also keeps the root from a negative number.
    const float out = lift + (std::abs(across) > radius ? radius : std::sqrt(radius * radius - across * across));
    // Near the top bar, or above it, the texts go under the hole and drift down, so that none hides under the bar;
    // unless there is even less room there.
    const Rect clear = ClearView();
    // Room left once the text has drifted all the way, with the point taken as the text's middle.
    // For a clear view from 200 to 1500, `out` 400, `rise` 50 and `height` 100, a center at 1000
    // leaves 0 above, so the text stays over the hole. A center at 1100 leaves -100 above and 400
    // below, so it starts at 700 and drifts down.
    const float roomAbove = clear.Max().y - (center.y + out + rise + height / 2);
    const float roomBelow = (center.y - out - rise - height / 2) - clear.y;
    if (roomAbove >= 0 || roomAbove >= roomBelow) return {{point.x, center.y + out, 0}, 1};
    return {{point.x, center.y - out, 0}, -1};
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
    // The bonus is set first, so that the popup already has it when it opens.
    shop->SetBonus(bonus);
    shop->Open();
}

void UIGame::UpdateSBHFill(float fillAmount, const std::string& labelContent) {
    float fill = Math::Clamp01(fillAmount);
    _sbhFillImage->FillAmount = fill;
    // The percentage is cut, not rounded, so 0.999 still reads 99% and 100% means a full gauge.
    // Text from the caller replaces the percentage but not the fill.
    _sbhProgressLabel->SetText(labelContent.empty() ? fmt::format("{}%", int(fill * 100)) : labelContent);
}

// Swaps the still image for the animation and returns the length of the first clip, so that the
// caller can time what follows. Nothing is swapped back here: `HideSBHSwirlAnimation` and
// `SetSBHImageVisible` do that.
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
    // The boosters' bar is called first, since the timer needs what it returns.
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
