/*
 * Takes the popup through its cycle: it is refreshed while it opens, teaches what is new once
 * open, and then starts the level, closes, or steps aside for an explanation. SetLevel and
 * AddGameBonus supply the content, OnOpening refreshes it, and OnOpened calls ShowOnboarding. An
 * explanation waits in _detour until OnClosed opens it, and its own closing leads back to Open.
 * The flags of IGameManager decide whether the popup may open, close or start a level.
 */
#include "game/ui/home/UIStartGame.h"

#include "core/text/Text.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/levelplay/bonus/EatableGameBonus.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/HomeOnboarding.h"
#include "game/ui/home/badges/UIBannerManager.h"
#include "game/ui/home/start/UIStartGameSBHDisplay.h"
#include "game/ui/home/start/UIStartGameTivvysBag.h"
#include "game/ui/level/InfoPopups.h"
#include "game/ui/level/boosters/UIEatableGameBonus.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {
namespace {

constexpr float PortraitAspect = 9.0f / 16;
constexpr float BannerOffset = 110;

// The count must equal the gift setting exactly, so one item more or less and the lesson is no
// longer due. Each bonus has a flag of its own, made by putting its Id in place of {X}.
bool NeedsOnboarding(const Ref<UIEatableGameBonus>& tile) {
    const Ref<EatableGameBonus> bonus = tile->Bonus();
    return bonus && bonus->UnlocksNow() && bonus->GetCount() == IApp::Settings().BonusNewPlayerGiftCount &&
           !PfdSaveGame::Get<PlayerState>().HasFlag(Text::Replace(OnboardingConstants::BONUS, "{X}", bonus->Id));
}

// Due at that one level only: a player who is already past it without the flag is not taught.
bool NeedsBagOnboarding() {
    return HomeFeedback::NextLevel() == IApp::Settings().UnlockCrownLevel &&
           !PfdSaveGame::Get<PlayerState>().HasFlag(OnboardingConstants::ONBOARDING_TIVVY_BAG);
}

bool NeedsSBHOnboarding() {
    return SBHProxy::CanBeSeen() && !SBHProxy::HasSeenOnboarding();
}

void SetAllActive(const std::vector<Ref<Node>>& nodes, bool active) {
    for (const Ref<Node>& node : nodes)
        node->SetActive(active);
}

} // namespace

REGISTER_TYPE(UIStartGame);
REGISTER_HANDLER(UIStartGame, StartGame);
REGISTER_HANDLER(UIStartGame, OpenBagInfo);
REGISTER_HANDLER(UIStartGame, OpenSBHInfo);

void UIStartGame::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_levelTexts", _levelTexts);
    fields("_normalPopup", _normalPopup);
    fields("_coinLevelPopup", _coinLevelPopup);
    fields("_normalHeaderObject", _normalHeaderObject);
    fields("_hardHeaderObject", _hardHeaderObject);
    fields("_extraHardHeaderObject", _extraHardHeaderObject);
    fields("_eatableGameBonus", _eatableGameBonus);
    fields("_tivvyBagDefaultDisplay", _tivvyBagDefaultDisplay);
    fields("_tivvysBagSBHDisplay", _tivvysBagSBHDisplay);
    fields("_onboardingTivvy", _onboardingTivvy);
    fields("_sbhOnboarding", _sbhOnboarding);
    fields("_x2InfosRoot", _x2InfosRoot);
    fields("_x2TimerTmp", _x2TimerTmp);
    fields("_loadingsImages", _loadingsImages);
    fields("_buttonTexts", _buttonTexts);
    fields("_closingButtons", _closingButtons);
    fields("_bannerContainer", _bannerContainer);
}

// Inactive banners are registered too. The list is kept so that OnDestroy unregisters exactly
// these, and RegisterBanner throws if two of them share a priority.
void UIStartGame::OnCreate() {
    _bannersArray = _bannerContainer->GetAllInChildren<IBanner>(Search::IncludeInactive);
    for (const Ref<IBanner>& banner : _bannersArray)
        UIBannerManager::Instance()->RegisterBanner(BannerPlacement::StartLevel, banner);
}

// During teardown the manager may be gone before this popup, so HasInstance is asked first.
void UIStartGame::OnDestroy() {
    if (!UIBannerManager::HasInstance()) return;
    for (const Ref<IBanner>& banner : _bannersArray)
        UIBannerManager::Instance()->UnregisterBanner(BannerPlacement::StartLevel, banner);
}

void UIStartGame::OnEnable() {
    HomeFeedback::TickEverySecond(WhileEnabled(), [this](DateTime now) { CheckDoubledItems(now); });
    if (const auto banners = UIBannerManager::Instance())
        banners->ShowBannerByPriorityAsync(BannerPlacement::StartLevel);
}

void UIStartGame::OnDisable() {
    if (UIBannerManager::HasInstance()) UIBannerManager::Instance()->HideBanners(BannerPlacement::StartLevel);
}

// Without a player the time left is zero, and an expired timer gives a negative one; both hide the
// countdown.
void UIStartGame::CheckDoubledItems(DateTime now) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    const TimeSpan left = player ? player->SpecialItemX2Timer - now : TimeSpan();
    _x2TimerTmp->SetText(TimeSpanUtils::ToCountdownTimerString(left));
    _x2InfosRoot->SetActive(left > TimeSpan::Zero());
}

// The closing of an explanation also leads here, so the popup stays away if a level has begun in
// the meantime.
void UIStartGame::Open() {
    IGameManager* const game = IGameManager::Instance();
    if (!game->IsGameStarting && !game->HasGameStarted) UIPopup::Open();
}

void UIStartGame::OnOpening() {
    UIPopup::OnOpening();
    SetWaitingForGameLoad(false);
    UpdateBonusBag();
    UpdateGameBonus();
}

// The lessons wait until now because they can lead to DetourThrough, which does nothing outside
// the Open state.
void UIStartGame::OnOpened() {
    UIPopup::OnOpened();
    ShowOnboarding();
}

// _detour is emptied before the explanation opens, so a later ordinary close does not open it
// again.
void UIStartGame::OnClosed() {
    UIPopup::OnClosed();
    if (const Ref<UIPopup> explanation = std::exchange(_detour, {})) explanation->Open();
}

// Unlike the bare Close in DetourThrough, this also hides the level container and, if the home
// animations were left waiting for the popup, starts them. The flag is cleared first, so
// StartHomeAnimations already sees it as false.
void UIStartGame::ClosePopup() {
    IGameManager* const game = IGameManager::Instance();
    // The level that is starting needs its items; it closes this popup itself.
    if (game->IsGameStarting || game->HasGameStarted) return;
    Close();
    LevelManager::Instance()->LevelContainer->SetActive(false);
    if (game->HasFinishedAnimationsLoop() || !game->HasOpenedStartGamePopup) return;
    game->HasOpenedStartGamePopup = false;
    game->StartHomeAnimations();
}

// A lesson that is due blocks the start until ShowOnboarding has shown one.
// _hasOnboardingBeenShown is not reset afterwards, so lessons that become due later do not block
// this instance. The level container appears only when CheckLivesAndStartGame returns true.
void UIStartGame::StartGame() {
    IGameManager* const game = IGameManager::Instance();
    if (game->IsGameStarting || (ShouldShowOnboarding() && !_hasOnboardingBeenShown)) return;
    if (State() != States::Opening && State() != States::Open) return;
    if (game->CheckLivesAndStartGame()) LevelManager::Instance()->LevelContainer->SetActive(true);
}

// A coin level swaps the body but keeps the normal header: Breaktime turns on _coinLevelPopup and
// _normalHeaderObject, and turns off _normalPopup and the two hard headers.
void UIStartGame::SetLevel(int level, LevelDifficulty type) {
    for (const Ref<TextLabel>& text : _levelTexts)
        text->SetText(LocalizedStringsDatabase::LevelWithNumber.Format(level));
    const bool isCoinLevel = type == LevelDifficulty::Breaktime;
    _coinLevelPopup->SetActive(isCoinLevel);
    _normalPopup->SetActive(!isCoinLevel);
    _normalHeaderObject->SetActive(type == LevelDifficulty::Normal || isCoinLevel);
    _hardHeaderObject->SetActive(type == LevelDifficulty::Hard);
    _extraHardHeaderObject->SetActive(type == LevelDifficulty::ExtraHard);
}

void UIStartGame::AddGameBonus(Ref<EatableGameBonus> bonus) {
    const auto free = std::ranges::find_if(_eatableGameBonus, [](const auto& tile) { return !tile->Bonus(); });
    if (free != _eatableGameBonus.end()) (*free)->SetGameBonus(bonus);
}

void UIStartGame::UpdateGameBonus() {
    for (const Ref<UIEatableGameBonus>& tile : _eatableGameBonus) {
        tile->SetActive(bool(tile->Bonus()));
        if (tile->Bonus()) tile->UpdateBonus();
    }
}

// Only the display that is switched on gets updated. ShowOnboarding later reads which one is
// active, so this has to run before it, as it does in OnOpening.
void UIStartGame::UpdateBonusBag() {
    const bool hasSuperHole = SBHProxy::CanBeSeen();
    _tivvysBagSBHDisplay->SetActive(hasSuperHole);
    _tivvyBagDefaultDisplay->SetActive(!hasSuperHole);
    hasSuperHole ? _tivvysBagSBHDisplay->UpdateBonusBag() : _tivvyBagDefaultDisplay->UpdateBonusBag();
}

void UIStartGame::SetWaitingForGameLoad(bool waiting) {
    SetAllActive(_loadingsImages, waiting);
    SetAllActive(_buttonTexts, !waiting);
    SetAllActive(_closingButtons, !waiting);
}

// Screens narrower than 9:16 are left where they are: 1080 by 2400 is below 2400 * 9 / 16 = 1350
// and returns. At 1536 by 2048 the limit is 1152, so the popup goes to 110 if a banner is active
// and back to 0 if not.
void UIStartGame::RefreshOffsetForBanner() {
    const Vec2 screen = Canvas::ScreenSize();
    if (screen.x < screen.y * PortraitAspect) return;
    const bool hasBanner = std::ranges::any_of(_bannerContainer->Children(), &Node::IsActiveSelf, &Ref<Node>::Get);
    RectTransform::Of(_popup)->SetAnchoredPosition({0, hasBanner ? BannerOffset : 0});
}

bool UIStartGame::ShouldShowOnboarding() const {
    // A coin level shows neither the boosters nor the bag.
    if (!_normalPopup->IsActiveSelf()) return false;
    return NeedsSBHOnboarding() || NeedsBagOnboarding() || std::ranges::any_of(_eatableGameBonus, NeedsOnboarding);
}

// Runs at each opening. All boosters that are due are handled in one call, but the bag goes before
// the super hole. The last argument of each Show records the lesson as seen, after which it is no
// longer due and a later opening can reach the other one.
void UIStartGame::ShowOnboarding() {
    if (!ShouldShowOnboarding()) return;
    _hasOnboardingBeenShown = true;
    for (const Ref<UIEatableGameBonus>& tile : _eatableGameBonus)
        if (NeedsOnboarding(tile)) tile->ShowOnboardingIfNeeded();

    // One at a time: the second follows when this popup comes back from the first's explanation.
    const Ref<Node> superHole = _tivvysBagSBHDisplay->GetNode();
    if (NeedsBagOnboarding()) {
        // The lesson comes at the level that opens the bag, so the bag shows as it now stands: open, and empty.
        _tivvyBagDefaultDisplay->UpdateBagDisplay();
        const Ref<Node> bag = superHole->IsActiveSelf() ? superHole : _tivvyBagDefaultDisplay->GetNode();
        HomeOnboarding::Show(
            _onboardingTivvy, bag, [this] { OpenBagInfo(); },
            [] { HomeFeedback::AddFlag(OnboardingConstants::ONBOARDING_TIVVY_BAG); });
    } else if (NeedsSBHOnboarding()) {
        HomeOnboarding::Show(_sbhOnboarding, superHole, [this] { OpenSBHInfo(); }, SBHProxy::SetSeenOnboarding);
    }
}

void UIStartGame::OpenBagInfo() {
    DetourThrough(UIManager::Instance()->TivvysBagPopup);
}

void UIStartGame::OpenSBHInfo() {
    DetourThrough(UIManager::Instance()->SBHInfoPopup);
}

// _detour must be set before Close, because OnClosed reads it to know what to open. The state
// check drops a second request made while the popup is already closing.
void UIStartGame::DetourThrough(Ref<UIPopup> explanation) {
    if (State() != States::Open) return;
    explanation->OnClose.Subscribe(this, &UIStartGame::Open);
    _detour = explanation;
    Close();
}

} // namespace pitfold
