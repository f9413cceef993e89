/*
 * Runs the tab bar of the home and the swipes that turn its pages. Tabs, swipes and onboarding all
 * end in `SetSelectedPage`, which calls `OnPageSelected` for the side effects of a real change.
 * Each frame, `Update` eases the tabs, the highlight and the carousel towards the selected page,
 * then reads the pointer. A press builds up `_softDelta`, from -1 to 1, which leans the row while
 * it lasts and decides at its release whether the page turns. Locks stop tab presses and swipes,
 * but not the easing or direct calls to `SetSelectedPage`.
 */
#include "game/ui/home/UIFooter.h"

#include "engine/anim/Tween.h"
#include "engine/input/Input.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/HomeOnboarding.h"
#include "game/ui/home/UICarrousel.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/collect/UINotificationPin.h"
#include "game/ui/home/packs/UIProgression.h"
#include "game/ui/screens/CommonPrompts.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

/// Swipes are measured in these, so that they feel the same in a window of any size.
constexpr float SwipeUnitsPerScreenHeight = 115;
// A press counts as a swipe if it ends within this time and further sideways than the distance
// below; anything else is a slow drag.
constexpr double SCROLL_SWIPE_TIME_THESHOLD = 0.3;
constexpr float SCROLL_SWIPE_DISTANCE_THESHOLD = 5;
constexpr float DirectionDecidedAt = 1;
// A full drag of 1 thus takes 25 units.
constexpr float SoftDeltaPerUnit = 0.04f;
// A slow drag must cover more than 0.9 / 0.04 = 22.5 units, about a fifth of the screen's height;
// a swipe needs just over 5.
constexpr float SlowDragTurnsAt = 0.9f;
constexpr float SwipeTurnsAt = 0.2f;

constexpr float SelectedScale = 1.25f;
constexpr float SelectedLift = 30;
constexpr float SelectedTilt = 5.842f;
constexpr float HighlightLean = 50;

const char* MenuName(MenuPage page) {
    // The order must match the values of `MenuPage`, which index this array, the footer's buttons
    // and the carousel's pages alike.
    constexpr std::array Names{"IAP", "packs", "home", "teams", "leaderboard"};
    return Names.at(size_t(page));
}

// Moves `x` only and keeps the height. Within 0.01 of the goal nothing is written.
void Approach(Ref<RectTransform> rect, float x, float step) {
    const Vec2 position = rect->AnchoredPosition();
    if (std::abs(position.x - x) > 0.01f) rect->SetAnchoredPosition({Math::Lerp(position.x, x, step), position.y});
}

bool IsOnboardingDue(const char* flag, int level) {
    // The level has to match exactly: with an unlock at level 10, this is true only while 9 is
    // saved. A player already past it does not get the lesson.
    return HomeFeedback::NextLevel() == level && !PfdSaveGame::Get<PlayerState>().HasFlag(flag);
}

} // namespace

REGISTER_TYPE(UIFooter);
REGISTER_HANDLER(UIFooter, ShowIAP);
REGISTER_HANDLER(UIFooter, ShowProgression);
REGISTER_HANDLER(UIFooter, ShowDefaultHome);
REGISTER_HANDLER(UIFooter, ShowTeams);
REGISTER_HANDLER(UIFooter, ShowLeaderboard);

void UIFooter::ButtonData::Describe(Fields& fields) {
    fields("buttonContainer", buttonContainer);
    fields("buttonTransform", buttonTransform);
    fields("iconOffCanvas", iconOffCanvas);
    fields("iconOnCanvas", iconOnCanvas);
    fields("iconHighlight", iconHighlight);
}

void UIFooter::ButtonData::Update(float step) {
    const float target = IsSelected ? 1 : 0;
    // The highlight is compared as well because it switches at once, while `Blend` may sit at its
    // target already.
    if (Math::Approximately(Blend, target) && iconHighlight->Alpha == target) return;

    // Half the step makes the tab grow more slowly than its icons cross-fade. At a blend of 0.5
    // the tab has scale 1.125, lift 15 and tilt 2.921.
    Blend = Math::Lerp(Blend, target, step / 2);
    buttonTransform->GetNode()->SetLocalScale(Math::Lerp(1.0f, SelectedScale, Blend));
    buttonTransform->GetNode()->SetLocalEuler({0, 0, SelectedTilt * Blend});
    buttonTransform->SetAnchoredPosition({0, SelectedLift * Blend});
    iconOnCanvas->Alpha = Math::Lerp(iconOnCanvas->Alpha, target, step);
    iconOffCanvas->Alpha = 1 - iconOnCanvas->Alpha;
    iconHighlight->Alpha = target;
}

void UIFooter::Describe(Fields& fields) {
    fields("_buttonLerpSpeed", _buttonLerpSpeed);
    fields("_highlightObject", _highlightObject);
    fields("_highlightImage", _highlightImage);
    fields("_buttons", _buttons);
    fields("_chatNotification", _chatNotification);
    fields("_chatNotificationGreen", _chatNotificationGreen);
    fields("_leaderboardNotification", _leaderboardNotification);
    fields("_teamOnboarding", _teamOnboarding);
    fields("_leaderboardOnboarding", _leaderboardOnboarding);
    fields("_rankingPopup", _rankingPopup);
    fields("_rankingPopuptext", _rankingPopuptext);
}

void UIFooter::OnCreate() {
    SetChatNotification(0, 0);
}

void UIFooter::Show() {
    const Ref<UICarrousel> carousel = UIManager::Instance()->HomeCarrousel;
    SetActive(true);
    carousel->SetActive(true);
    // If home was selected before, this changes nothing and the carousel is not told, so the next
    // call sets its index in either case and skips the slide.
    SetSelectedPage(MenuPage::Home);
    carousel->ForceSetSelectedIndex(int(MenuPage::Home));
    // `ButtonData::Update` halves the step, so 2 brings `Blend` to its target in one go.
    Animate(2);
}

void UIFooter::Hide() {
    UIManager::Instance()->HomeCarrousel->SetActive(false);
    SetActive(false);
}

void UIFooter::SetSelectedPage(MenuPage page) {
    const int index = Math::Clamp(int(page), 0, int(_buttons.size()) - 1);
    // This runs before `_selectedPage` changes, so code called from it still finds the page being
    // left there. Selecting the current page again has no side effects.
    if (MenuPage(index) != _selectedPage) OnPageSelected(MenuPage(index), _selectedPage);
    for (size_t button = 0; button < _buttons.size(); ++button)
        _buttons[button].IsSelected = int(button) == index;
    _selectedPage = MenuPage(index);
    // Away from home, Escape and the pad's B lead back to it, as a phone's back key does.
    if (_buttons.size() > size_t(MenuPage::Home))
        if (const Ref<Button> home = _buttons[size_t(MenuPage::Home)].buttonContainer->Get<Button>())
            home->IsBack = _selectedPage != MenuPage::Home;
}

void UIFooter::OnPageSelected(MenuPage page, MenuPage previous) {
    const Ref<UIManager> ui = UIManager::Instance();
    const Ref<PlayfabLeaderboardModule> boards = PlayfabManager::Instance()->LeaderboardModule;
    // Boards and teams are closed whichever page is being left, and before the new page opens its
    // own.
    boards->CloseLeaderboards();
    const Ref<PlayfabTeamModule> teams = PlayfabManager::Instance()->TeamModule;
    teams->ClosePendingLives();
    teams->CloseTeams();
    if (page == MenuPage::Teams) teams->OpenTeams();

    if (page == MenuPage::Leaderboards) boards->ShowLeaderboards();
    Analytics::MenuOpened(MenuName(page));
    if (page == MenuPage::Packs) ui->Progression->Show();
    if (page == MenuPage::IAP)
        Analytics::CustomEvent(AnalyticsShopOpenEventID,
                               Json::Object({{"levels_completed", PfdSaveGame::Get<PlayerState>().Level()}}));
    for (const auto& selected : FeatureHooks(&FeatureRegistration::HomePageSelected))
        selected(MenuName(page));

    // The first selection has no page before it to report as closed.
    if (previous != MenuPage::None) Analytics::MenuClosed(MenuName(previous));
    ui->HomeCarrousel->OnIndexSelected(int(page));
}

void UIFooter::MoveToIAP() {
    if (!IsFooterLocked()) SetSelectedPage(MenuPage::IAP);
}

void UIFooter::MoveToTeam() {
    if (!IsFooterLocked()) SetSelectedPage(MenuPage::Teams);
}

// A locked footer ignores the press without a sound. `evenIfLocked` lets a tab through while its
// own lesson holds the lock.
void UIFooter::OnTabPressed(MenuPage page, bool evenIfLocked) {
    if (IsFooterLocked() && !evenIfLocked) return;
    HomeFeedback::Play(&SoundParameters::SFX_Menu_Footer_Slide);
    SetSelectedPage(page);
}

// At the level that unlocks them, these two tabs answer through the lock of their own onboarding.
void UIFooter::ShowTeams() {
    OnTabPressed(MenuPage::Teams, HomeFeedback::NextLevel() == ABTestManager::Instance->TeamsLevelAppearance());
}

void UIFooter::ShowLeaderboard() {
    const int unlockLevel = ABTestManager::Instance->WeeklyLeaderboardLevelAppearance();
    OnTabPressed(MenuPage::Leaderboards, HomeFeedback::NextLevel() == unlockLevel);
}

void UIFooter::AddFooterLock(const std::string& source) {
    // The same source may be held several times, and needs as many removals. Dropping the press
    // also ends a drag under way, so that it cannot turn the page after the lock.
    _footerLock.push_back(source);
    CancelPress();
}

void UIFooter::RemoveFooterLock(const std::string& source) {
    if (_footerLock.empty()) return;
    // Only one entry goes: after two locks by the same source, one is left. An unknown source
    // removes nothing.
    if (const auto held = std::ranges::find(_footerLock, source); held != _footerLock.end()) _footerLock.erase(held);
    CancelPress();
}

void UIFooter::ForceFooterUnlock() {
    _footerLock.clear();
    CancelPress();
}

void UIFooter::SetChatNotification(int count, int countGreen) {
    _chatNotification->SetCount(count);
    // The green badge gives way to the other: counts of 3 and 2 show 3 and 0, while 0 and 2 show 0
    // and 2.
    _chatNotificationGreen->SetCount(count >= 1 ? 0 : countGreen);
}

void UIFooter::SetLeaderboardNotification(int count) {
    _leaderboardNotification->SetCount(count);
}

void UIFooter::SetPendingLivesNotification() {
    // Without a saved team state, the notification stays as it was.
    if (const auto team = PfdSaveGame::TryGet<PlayFabTeamState>())
        UIManager::Instance()->Home->SetPendingLivesNotification(int(team->PendingTeamHelp.size()));
}

Task<> UIFooter::ShowRankingPopup(int rank) {
    _rankingPopuptext->SetText(MetaEventUtils::GetOrdinal(rank));
    _rankingPopup->SetActive(true);
    // The popup is active during the delay before the first tween, and would stand there at full
    // size without this.
    _rankingPopup->SetLocalScale(0);
    co_await Tween::Scale(_rankingPopup, 1, 0.8f).Delay(1).Ease(Ease::OutElastic, 1.1f);
    co_await Tween::Scale(_rankingPopup, 0, 0.5f).Delay(1).Ease(Ease::InBack);
    _rankingPopup->SetActive(false);
}

bool UIFooter::HasTeamOnboarding() const {
    return IsOnboardingDue(OnboardingConstants::ONBOARDING_CLICK_TEAM, ABTestManager::Instance->TeamsLevelAppearance());
}

bool UIFooter::HasLeaderboardOnboarding() const {
    return IsOnboardingDue(OnboardingConstants::ONBOARDING_CLICK_RANK,
                           ABTestManager::Instance->WeeklyLeaderboardLevelAppearance());
}

// Does not ask whether the lesson is due; the caller checks `HasTeamOnboarding` first.
Task<bool> UIFooter::CheckTeamOnboarding() {
    return RunOnboarding(OnboardingConstants::ONBOARDING_CLICK_TEAM, "Team onboarding", _teamOnboarding,
                         MenuPage::Teams);
}

Task<bool> UIFooter::CheckOnboardingLeaderboard() {
    return RunOnboarding(OnboardingConstants::ONBOARDING_CLICK_RANK, "Leaderboard onboarding", _leaderboardOnboarding,
                         MenuPage::Leaderboards);
}

Task<bool> UIFooter::RunOnboarding(std::string flag, std::string stepName, Prefab<OnboardingPopup> overlay,
                                   MenuPage page) {
    // Recorded before the step is queued, so the lesson is no longer due from here on, even if its
    // overlay never comes up.
    HomeFeedback::AddFlag(flag);
    const auto show = [this, overlay, page](Action end) {
        // The tab is looked up when the queue reaches the step, not when the step is added.
        const Ref<Node> tab = _buttons.at(size_t(page)).buttonTransform->GetNode();
        // The teams page is reached through the word on what teams are for.
        const auto lead = [this, page] {
            page == MenuPage::Teams ? CommonPrompts::SendPlayerToTeamPageWithPopup() : SetSelectedPage(page);
        };
        // A press during the fade-in cuts it short, so either of the two may end the step.
        HomeOnboarding::Show(overlay, tab, lead, end, end);
    };

    const CompletionSource<bool> shown;
    const Ref<UIAnimationQueue> queue = UIManager::Instance()->AnimationQueue;
    queue->AddInterval(0.1f);
    queue->AddCallback(this, std::move(stepName), show, [shown] { shown.SetResult(true); });
    return shown.GetTask();
}

void UIFooter::Update() {
    // `Animate` uses the selected page as an index into the buttons, so it has to wait for the
    // first selection.
    if (_selectedPage == MenuPage::None) return;
    Animate(Time::Delta() * _buttonLerpSpeed);
    // Checked after `Animate`, so that a locked footer still finishes its slide.
    if (IsFooterLocked()) return CancelPress();

    // On a screen 2300 pixels high the factor is 0.05, so 100 pixels make 5 units. The lower bound
    // of 1 prevents a division by zero.
    const Vec2 pointer =
        Input::PointerPosition() * (SwipeUnitsPerScreenHeight / std::max(Canvas::ScreenSize().y, 1.0f));
    // Following comes before the release is handled, so the last frame's movement still counts.
    if (_press) FollowPress(pointer);
    if (Input::WasPointerPressed()) _press = Press{Time::Real(), pointer, pointer, {}};
    if (_press && Input::WasPointerReleased()) EndPress(pointer);
}

void UIFooter::Animate(float step) {
    for (ButtonData& button : _buttons)
        button.Update(step);
    // The slot is measured in the space of the highlight's parent, where `_highlightObject` is
    // positioned.
    const Rect slot = _buttons[size_t(_selectedPage)].buttonContainer->RectIn(_highlightObject->GetNode()->Parent());
    Approach(_highlightImage, -HighlightLean * _softDelta, step);
    Approach(_highlightObject, slot.Center().x, step);
    UIManager::Instance()->HomeCarrousel->OnUpdate(step, _softDelta);
}

void UIFooter::FollowPress(Vec2 pointer) {
    const Vec2 moved = pointer - _press->Start;
    // The direction is decided once, after more than 1 unit of movement. A press that began
    // vertically never becomes a swipe.
    if (!_press->IsHorizontal && glm::length(moved) > DirectionDecidedAt)
        _press->IsHorizontal = std::abs(moved.x) > std::abs(moved.y);
    if (!_press->IsHorizontal.value_or(false)) return;
    // `Previous` stays at the start until the direction is known, so the first step includes the
    // whole movement so far. As the sum itself is clamped, turning back takes effect at once: from
    // 1, going back 10 units gives 0.6.
    _softDelta = Math::Clamp(_softDelta + SoftDeltaPerUnit * (pointer.x - _press->Previous.x), -1, 1);
    _press->Previous = pointer;
}

void UIFooter::EndPress(Vec2 pointer) {
    const bool isSwipe = Time::Real() - _press->StartTime <= SCROLL_SWIPE_TIME_THESHOLD &&
                         std::abs(pointer.x - _press->Start.x) > SCROLL_SWIPE_DISTANCE_THESHOLD;
    // Saved first, because `CancelPress` sets it to zero.
    const float drag = _softDelta;
    CancelPress();
    if (std::abs(drag) <= (isSwipe ? SwipeTurnsAt : SlowDragTurnsAt)) return;
    HomeFeedback::PlaySound(&SoundParameters::SFX_Menu_Footer_Slide);
    // Dragging right brings in the page on the left. `SetSelectedPage` clamps the index, so a drag
    // past either end stays on the same page.
    SetSelectedPage(MenuPage(int(_selectedPage) + (drag > 0 ? -1 : 1)));
}

void UIFooter::CancelPress() {
    _press.reset();
    // With no lean left, the next `Animate` eases the row back to the selected page.
    _softDelta = 0;
}

} // namespace pitfold
