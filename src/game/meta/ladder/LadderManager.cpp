#include "game/meta/ladder/LadderManager.h"

#include "core/async/Wait.h"
#include "engine/ui/Sprite.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/HeldReward.h"
#include "game/config/IGameManager.h"
#include "game/config/RewardType.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/meta/ladder/LadderAnalyticsHandler.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/ladder/LadderHomeButton.h"
#include "game/meta/ladder/LadderPanel.h"
#include "game/meta/ladder/LadderServices.h"
#include "game/meta/ladder/LadderTunables.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/ThematicOverrideManager.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/screens/HomeSequence.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIScreensTracker.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/util/ITime.h"
#include "game/util/TimeSpanUtils.h"
#include "game/util/VibrationsManager.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

constexpr float FillSeconds = 0.8f;
constexpr double CoinFlightSeconds = 1.5;
constexpr double NextRewardPause = 0.25;
const Vec2 CoinSource(0, 0);

int PlayerLevelNumber() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->Level() + 1 : 1;
}

DateTime Now() {
    return LadderServices::Clock()->UtcNow();
}

/// Remote values past what a week holds would run the dates off the calendar.
int ResetHour() {
    return std::clamp(LadderTunables::ResetTimeUtc(*LadderServices::Tunables()), 0, 23);
}

int EarlyWeekDays() {
    return std::clamp(LadderTunables::EarlyWeekDays(*LadderServices::Tunables()), 0, 7);
}

} // namespace

LadderManager::LadderManager() {
    if (!_instance) _instance = this;
}

LadderManager::~LadderManager() {
    if (_instance == this) _instance = nullptr;
}

void LadderManager::Dispose() {
    if (_instance == this) _instance = nullptr;
}

LadderEventState& LadderManager::State() {
    return PfdSaveGame::Get<LadderEventState>();
}

void LadderManager::SetDirty() {
    PfdSaveGame::SetDirty<LadderEventState>();
}

int LadderManager::GetCollectedSpecialItems() {
    return State().CollectedSpecialItems;
}

void LadderManager::SetCollectedSpecialItems(int count) {
    State().CollectedSpecialItems = count;
    SetDirty();
}

int LadderManager::GetPendingItemsProgress() {
    return std::max(State().PendingItemsProgress, 0);
}

void LadderManager::SetPendingItemsProgress(int progress) {
    State().PendingItemsProgress = progress;
    SetDirty();
}

bool LadderManager::IsEnabled() {
    return LadderTunables::Enabled(*LadderServices::Tunables());
}

bool LadderManager::IsUnlocked() {
    return PlayerLevelNumber() >= LadderTunables::LevelAppearance(*LadderServices::Tunables());
}

bool LadderManager::SpecialItemX2BonusActive() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player && player->IsSpecialItemX2BonusActive();
}

void LadderManager::SetViews(Ref<LadderPanel> panel, Ref<LadderHomeButton> homeButton) {
    _panel = panel;
    _homeButton = homeButton;
}

void LadderManager::Initialize() {
    if (!IsEnabled()) return;
    if (!_configRead) OverrideLaddersFromRemoteConfig();
    // The theme is read before the features boot, so its overrides are there to be used now.
    OnThematicOverrideInit();
}

void LadderManager::OverrideLaddersFromRemoteConfig() {
    _config = LadderConfig::Parse(LadderTunables::Infos(*LadderServices::Tunables()));
    _configRead = true;
}

void LadderManager::OnThematicOverrideInit() {
    ThematicEvent theme = ThematicEvent::Unassigned;
    const Ref<ThematicOverrideManager> themes = LadderServices::Themes();
    _specialItems = themes ? themes->TryGetAsset<FallingItemList>(OverridableFeature::TreasureHunt,
                                                                  OverridableElement::ItemTemplateList, theme)
                           : nullptr;
    _specialItemsTheme = _specialItems ? EnumName(theme) : std::string();
    if (!_specialItems && LadderServices::Levels())
        _specialItems = LadderServices::Levels()->SpecialPrefabsList.Shared();
    if (_panel)
        _panel->ApplyTheme(themes ? themes->TryGetAsset<Sprite>(OverridableFeature::TreasureHunt,
                                                                OverridableElement::BackgroundSprite, theme)
                                  : nullptr);
    if (!IsUnlocked())
        SetCurrentSpecialItemIndex(0);
    else
        CheckCurrentLadder();
}

int LadderManager::GetLadderIndex(DateTime now) {
    const int day = int(now.DayOfWeek());
    const int hour = now.Hour();
    const int reset = ResetHour();
    const int earlyDays = EarlyWeekDays();
    if (day == 1 && hour >= reset) return LadderConfig::EarlyWeekLadder;
    if (day == earlyDays + 1 && hour < reset) return LadderConfig::EarlyWeekLadder;
    if (day == 0 || day == 1 || day > earlyDays) return LadderConfig::LateWeekLadder;
    return LadderConfig::EarlyWeekLadder;
}

DateTime LadderManager::LadderEndDateTime(int ladderIndex, DateTime now, DateTime current) {
    const DateTime today = now.Date();
    const int weekday = int(today.DayOfWeek());
    const int reset = ResetHour();
    int days = 0;
    if (ladderIndex == LadderConfig::LateWeekLadder)
        days = (8 - weekday) % 7;
    else if (ladderIndex == LadderConfig::EarlyWeekLadder)
        days = (EarlyWeekDays() - weekday + 1) % 7;
    else
        return current;
    if (days < 0) return current;
    return today.AddDays(days).AddHours(reset);
}

void LadderManager::CheckCurrentLadder() {
    if (_initialized) return;
    _initialized = true;
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    LadderAnalyticsHandler::SendKeptEndRecords();
    LadderEventState& state = State();
    // The start held by a ladder that stood in for a lost one, of which the services had no copy.
    if (state.StartHeld && !LadderServices::AwaitsTheServicesCopy(state.ServerStateKey())) {
        state.StartHeld = false;
        SetDirty();
        if (IsUnlocked()) SendAnalyticsWhenNewLadderStarted();
    }
    SetCurrentSpecialItemIndex(state.LadderCurrentSpecialItemIndex);
    const int index = GetLadderIndex(Now());
    if (state.LastLadder != 0) {
        // The ladder before this one ends later than now: the clock had run ahead, and is right again. Only one set
        // aside on a clock ahead, a month or more past its end, is taken up: one set aside nearer its end was over on
        // the right clock, and a clock set back into its days after that takes nothing back. The next ladder begins
        // as one ends.
        const auto setAsideAhead = [](const LadderKeptProgress& other) {
            return other.SetAsideAt == DateTime() ||
                   KeptEntry::FoundOnAClockAhead(other.SetAsideAt, other.EndDateTime, other.EndDateTime);
        };
        if (state.OtherLadder && Now() < state.OtherLadder->EndDateTime &&
            state.OtherLadder->EndDateTime < state.LadderEndDateTime && setAsideAhead(*state.OtherLadder)) {
            TakeUpTheOtherLadder();
        }
        _endLadderDateTime = state.LadderEndDateTime;
        // A ladder ending more than a month past this window's end, with none taken up in its place, was begun on a
        // clock that had run ahead: it would hold this clock's ladders back until the clock came to it. It gives way
        // as one that ended, kept with its steps for its own days, and this window has its own ladder.
        const DateTime windowEnd = LadderEndDateTime(index, Now(), {});
        const bool begunAhead =
            windowEnd != DateTime() && _endLadderDateTime > windowEnd + KeptEntry::JoinedAheadSlack();
        if (Now() > _endLadderDateTime || begunAhead) {
            state.LastLadderEndTime = Now();
            SendTheEndRecordOnce();
            if (state.OtherLadder && state.OtherLadder->EndDateTime == windowEnd) {
                // Back in the window of the ladder that a clock set back left.
                TakeUpTheOtherLadder();
                _endLadderDateTime = state.LadderEndDateTime;
            } else {
                state.OtherLadder = state.KeepCurrent(Now());
                ResetLadder();
                SetLadderEndDateTime(index);
                PassTheStepsPaidBefore();
            }
            if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
        }
    } else {
        SetLadderEndDateTime(index);
        PassTheStepsPaidBefore();
    }
    InitLadder(index);
}

void LadderManager::SendTheEndRecordOnce() {
    LadderEventState& state = State();
    if (std::exchange(state.LadderEndRecorded, true)) return;
    SetDirty();
    SendAnalyticsEndLadder(state.LastLadder, EndReasonType::Expired);
}

void LadderManager::PassTheStepsPaidBefore() {
    LadderEventState& state = State();
    // Another ladder of these days paid its first steps, on a clock that ran ahead or on another device: this one
    // starts past them, and pays only those after.
    const int paid = PaidWindows::PaidFromTheFirst(state.StepsPaid, state.LadderEndDateTime);
    if (paid <= state.LadderCurrentRewardIndex) return;
    Log::Info("[TreasureHunt] {} steps of the ladder ending {} were paid before: it starts past them.", paid,
              state.LadderEndDateTime.ToIso());
    state.LadderCurrentRewardIndex = paid;
    state.LadderCurrentItemsProgress = 0;
    SetDirty();
}

void LadderManager::TakeUpTheOtherLadder() {
    LadderEventState& state = State();
    // The ladder that gives way ends here, as far as its records tell: should the clock take it up again, it goes on
    // where it was and reports no second end.
    SendTheEndRecordOnce();
    state.SwapWithOtherLadder(Now());
    SetDirty();
    SetCurrentSpecialItemIndex(state.LadderCurrentSpecialItemIndex);
}

void LadderManager::SetLadderEndDateTime(int ladderIndex) {
    _endLadderDateTime = LadderEndDateTime(ladderIndex, Now(), _endLadderDateTime);
    // The ladder's id is made from its end, so the start report comes once that is stored, and names the same ladder
    // as the progress and end reports that follow it.
    State().LadderEndDateTime = _endLadderDateTime;
    SetDirty();
    if (!IsUnlocked()) return;
    // A ladder made in place of one lost from its file may be the very ladder whose start went before the loss.
    if (LadderServices::AwaitsTheServicesCopy(State().ServerStateKey()))
        State().StartHeld = true;
    else
        SendAnalyticsWhenNewLadderStarted();
}

void LadderManager::CheckExpiry() {
    if (!_initialized || Now() < _endLadderDateTime) return;
    IGameManager* const game = LadderServices::Game();
    if (game && game->HasGameStarted) return;
    _initialized = false;
    _panelInitialized = false;
    CheckCurrentLadder();
}

void LadderManager::ResetLadder() {
    LadderEventState& state = State();
    state.LadderCurrentRewardIndex = 0;
    state.TotalNumberOfSpecialItemsGetForThisLadder = 0;
    state.IsEverythingUnlocked = false;
    state.LadderEndRecorded = false;
    ++state.NumberOfLaddersJoined;
    state.LadderCurrentItemsProgress = 0;
    SetDirty();
    SetCurrentSpecialItemIndex(_currentSpecialItemIndex + 1);
}

void LadderManager::InitLadder(int ladderIndex) {
    if (!_panelInitialized) {
        _ladderIndex = ladderIndex;
        _panelInitialized = true;
        SetCurrentRewardIndex(State().LadderCurrentRewardIndex);
        SetCurrentItemsProgressDirect(State().LadderCurrentItemsProgress);
        if (_panel) _panel->BuildSteps();
    }
    State().LastLadder = ladderIndex;
    SetDirty();
    Changed.Raise();
}

std::string LadderManager::GetFormattedTimeUntilEndOfLadder() const {
    if (_endLadderDateTime < Now()) return "Ended";
    return TimeSpanUtils::ToReadableTimerString(_endLadderDateTime - Now());
}

const LadderData& LadderManager::CurrentLadderData() const {
    return _config.SelectLadderData(_ladderIndex);
}

int LadderManager::CurrentRewardIndex() const {
    return State().LadderCurrentRewardIndex;
}

bool LadderManager::HasReachedMaxSteps() const {
    return CurrentRewardIndex() >= int(CurrentLadderData().ladderSteps.size());
}

int LadderManager::CurrentSpecialNumberOfItemsToGet() const {
    const std::vector<LadderStepData>& steps = CurrentLadderData().ladderSteps;
    if (steps.empty()) return 0;
    return steps[std::clamp(CurrentRewardIndex(), 0, int(steps.size()) - 1)].numberOfItemsToGet;
}

const RewardSettings* LadderManager::CurrentReward() const {
    if (HasReachedMaxSteps()) return nullptr;
    return &*CurrentLadderData().ladderSteps[std::max(CurrentRewardIndex(), 0)].rewardInfos;
}

const RewardSettings* LadderManager::LastRewardInfos() const {
    const std::vector<LadderStepData>& steps = CurrentLadderData().ladderSteps;
    return steps.empty() ? nullptr : &*steps.back().rewardInfos;
}

void LadderManager::SetCurrentSpecialItemIndex(int index) {
    const int count = _specialItems ? _specialItems->ItemsCount() : 0;
    _currentSpecialItemIndex = index >= count || index < 0 ? 0 : index;
    State().LadderCurrentSpecialItemIndex = _currentSpecialItemIndex;
    SetDirty();
    if (const std::shared_ptr<FallingItemDefinition> item = CurrentSpecialItem()) {
        if (const Ref<UIManager> screens = LadderServices::Screens(); screens && screens->Game)
            screens->Game->SetWeeklyItem(item->IconSDF ? item->IconSDF : item->Icon);
    }
    Changed.Raise();
}

std::shared_ptr<FallingItemDefinition> LadderManager::CurrentSpecialItem() const {
    if (!_specialItems || _specialItems->ItemsCount() == 0) return nullptr;
    return _specialItems->GetDefinitionAt(_currentSpecialItemIndex);
}

std::string LadderManager::CurrentSpecialItemPlace() const {
    const std::string place = fmt::format("at index {}", _currentSpecialItemIndex);
    return _specialItemsTheme.empty() ? place : fmt::format("{} in theme {}", place, _specialItemsTheme);
}

std::string LadderManager::CurrentSpecialItemId() const {
    const std::shared_ptr<FallingItemDefinition> item = CurrentSpecialItem();
    return item ? item->ID : std::string();
}

AssetRef<Sprite> LadderManager::CurrentSpecialItemIcon() const {
    const std::shared_ptr<FallingItemDefinition> item = CurrentSpecialItem();
    return item ? item->Icon : AssetRef<Sprite>();
}

void LadderManager::SetCurrentRewardIndex(int index) {
    State().LadderCurrentRewardIndex = index;
    SetDirty();
    if (index >= int(CurrentLadderData().ladderSteps.size())) EverythingIsUnlocked();
    Changed.Raise();
}

void LadderManager::EverythingIsUnlocked() {
    State().IsEverythingUnlocked = true;
    SetDirty();
}

void LadderManager::SetCurrentItemsProgressDirect(int progress) {
    _currentItemsProgress = progress;
    if (HasReachedMaxSteps()) {
        EverythingIsUnlocked();
    } else if (progress < CurrentSpecialNumberOfItemsToGet()) {
        State().LadderCurrentItemsProgress = progress;
        SetDirty();
    } else {
        // Full: the step's reward sets the saved progress back to 0. The full step is saved too, since the items that
        // filled it have left the collected count already: a game closed before the reward is paid pays it next time.
        _currentItemsProgress = CurrentSpecialNumberOfItemsToGet();
        State().LadderCurrentItemsProgress = _currentItemsProgress;
        SetDirty();
    }
    Changed.Raise();
}

void LadderManager::SetCurrentItemsProgress(int progress) {
    if (CanShowRewardAnimation())
        SetCurrentItemsProgressDirect(progress);
    else
        SetPendingItemsProgress(progress);
}

bool LadderManager::HasReward() const {
    if (!_panelInitialized || HasReachedMaxSteps()) return false;
    const int64_t collected = int64_t(GetCollectedSpecialItems()) * (SpecialItemX2BonusActive() ? 2 : 1);
    return _currentItemsProgress + collected >= CurrentSpecialNumberOfItemsToGet();
}

bool LadderManager::CanShowRewardAnimation() {
    IGameManager* const game = LadderServices::Game();
    if (game && (game->IsGameStarting || game->HasGameStarted)) return false;
    return UIScreensTracker::OpenedScreensCount() < 1;
}

Task<> LadderManager::ExecuteHomeAnimation() {
    if (!IsEnabled() || !IsUnlocked() || !_panelInitialized) co_return;
    // A ladder that stands in for one lost from its file knows nothing of the steps paid in its days: what it collects
    // waits, and no step pays, until the services' copy comes with the steps paid.
    if (LadderServices::AwaitsTheServicesCopy(State().ServerStateKey())) co_return;
    const Ref<UIManager> screens = LadderServices::Screens();
    const auto lock = [screens](bool locked) {
        if (!screens) return;
        screens->DisableAutomaticUnlock(locked);
        if (screens->Home) screens->Home->LockStartButton(locked);
    };
    lock(true);
    const HomeSequence sequence;
    if (_homeButton) _homeButton->ShowForHomeSequence();
    try {
        while (CanShowRewardAnimation()) {
            SetCollectedSpecialItems(GetCollectedSpecialItems() + GetPendingItemsProgress());
            SetPendingItemsProgress(0);
            co_await ProcessCollectedItems();
            if (!std::exchange(CheckAnimationsAgain, false)) break;
        }
    } catch (...) {
        lock(false);
        throw;
    }
    lock(false);
    // The level's sync has gone before home pays a step: what the steps paid goes up now, with their claims, rather
    // than with the next level.
    if (std::exchange(_stepPaidAtHome, false))
        if (const Ref<StateSyncService> sync = LadderServices::Sync()) sync->SynchronizeStatesAfterTheRunningOne();
}

Task<> LadderManager::GiveTreasureItemsAsync(Ref<UIHomeCollectAnimations> animations, int count) {
    animations->SpecialItemsAnimAlreadyDone = true;
    if (!_homeButton) co_return;
    if (SpecialItemX2BonusActive()) SetCollectedSpecialItems(count * 2);
    const std::shared_ptr<FallingItemDefinition> item = CurrentSpecialItem();
    UIHomeCollectAnimations::TreasureFlight flight{.Icon = item ? (item->IconSDF ? item->IconSDF : item->Icon)
                                                                : AssetRef<Sprite>(),
                                                   .Amount = count,
                                                   .Destination = _homeButton->TreasureItemTransform()->Position()};
    const CompletionSource<> flown;
    animations->PlayTreasureItemsGivingAnimation("Treasure items", std::move(flight), {},
                                                 [flown] { flown.SetResult(); });
    co_await flown.GetTask();
}

Task<> LadderManager::ProcessCollectedItems() {
    while (true) {
        const int collected = GetCollectedSpecialItems();
        const bool stepFull = _currentItemsProgress >= CurrentSpecialNumberOfItemsToGet();
        if (collected <= 0 && !stepFull) co_return;
        if (HasReachedMaxSteps()) co_return SetCollectedSpecialItems(0);
        // With nothing collected, only a step filled before the game last closed is left to pay.
        if (collected > 0) {
            const Ref<UIManager> screens = LadderServices::Screens();
            if (_homeButton && screens && screens->HomeCollectAnimations &&
                !screens->HomeCollectAnimations->SpecialItemsAnimAlreadyDone)
                co_await GiveTreasureItemsAsync(screens->HomeCollectAnimations, collected);
            else if (SpecialItemX2BonusActive() && !_doubledThisVisit)
                SetCollectedSpecialItems(collected * 2);
            _doubledThisVisit = true;
        }
        co_await NextFrame();
        if (!co_await IncrementSpecialItemProgressAsync()) continue;
        if (_homeButton)
            co_await _homeButton->StartRewardAnimationAsync();
        else
            co_await GetReward();
    }
}

Task<bool> LadderManager::IncrementSpecialItemProgressAsync() {
    const int collected = GetCollectedSpecialItems();
    const int progress = _currentItemsProgress;
    const int target = CurrentSpecialNumberOfItemsToGet();
    if (HasReachedMaxSteps()) {
        SetCollectedSpecialItems(0);
        co_return false;
    }
    const int poured = std::clamp(target - progress, 0, collected);
    Analytics::ResourceFlowEvent(ResourceFlowType::Source, "specialItems", float(poured), float(poured + progress),
                                 "TreasureHunt", "special_item", ResourceFlowReason::Progression);
    const int reached = std::clamp(progress + collected, 0, target);
    // Each item leaves the collected count as it lands in the step, so that what is saved always adds up to what
    // was won, even when the game closes while the bar fills.
    const auto pourTo = [this, collected, progress](int shown) {
        SetCurrentItemsProgressDirect(shown);
        SetCollectedSpecialItems(collected - std::max(shown - progress, 0));
    };
    if (_homeButton) _homeButton->UpdateProgress(reached, FillSeconds);
    if (_homeButton)
        co_await Tween::Value<int>(this, progress, reached, FillSeconds, [this, pourTo](int shown) {
            if (shown != _currentItemsProgress) pourTo(shown);
        }).Ease(Ease::InOutQuad);
    pourTo(reached);
    co_return _currentItemsProgress >= target;
}

Task<> LadderManager::GetReward() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    const HeldReward reward(*Require(CurrentReward(), "the step's reward"));
    // The step is emptied, its reward paid and the next step taken in one change, before anything flies: a save
    // between them would hold the reward without the step that it paid, which a later fill would pay again, or the
    // emptied step without its reward. Zeroed at once, whatever is open: a popup must not leave the next step filled.
    SetCurrentItemsProgressDirect(0);
    const std::string source = reward.Type() == RewardType::Coin ? "special_item" : "TreasureHunt";
    LadderServices::Resources()->GrantRewards(reward, source, ResourceFlowReason::Other, {}, true);
    RecordStepPaid();
    const Ref<UIManager> screens = LadderServices::Screens();
    if (reward.Type() == RewardType::Coin || !_homeButton) {
        if (reward.Type() == RewardType::Coin && _homeButton && screens && screens->HomeCollectAnimations) {
            screens->HomeCollectAnimations->GiveCoins(CoinSource, reward.Quantity());
            co_await WaitSeconds(CoinFlightSeconds);
        }
    } else {
        co_await _homeButton->SendRewardToFinalLocation(reward);
    }
    co_await PlaceNewRewardAfterRewardAnim();
}

void LadderManager::RecordStepPaid() {
    // Marked for the ladder's days with the grant, whichever ladder of them comes again.
    PaidWindows::Add(State().StepsPaid, State().LadderEndDateTime, CurrentRewardIndex());
    State().LadderCurrentRewardIndex = CurrentRewardIndex() + 1;
    SetDirty();
    _stepPaidAtHome = true;
    if (HasReachedMaxSteps()) EverythingIsUnlocked();
}

Task<> LadderManager::PlaceNewRewardAfterRewardAnim() {
    Changed.Raise();
    if (HasReachedMaxSteps()) CheckAnimationsAgain = true;
    if (!_homeButton) co_return;
    co_await WaitSeconds(NextRewardPause);
    co_await _homeButton->PlaceNewReward();
}

void LadderManager::CheckUnlockLadder(std::function<void(bool)> onComplete) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (IsEnabled() && player && PlayerLevelNumber() == LadderTunables::LevelAppearance(*LadderServices::Tunables()) &&
        !player->HasFlag(OnboardingConstants::ONBOARDING_TREASURE_ITEMS) && _instance && _instance->_homeButton)
        return _instance->_homeButton->ShowTreasureItemOnboarding(std::move(onComplete));
    if (onComplete) onComplete(false);
}

int LadderManager::CollectItem() {
    SetCollectedSpecialItems(GetCollectedSpecialItems() + 1);
    return GetCollectedSpecialItems();
}

void LadderManager::DropCollectedItems() {
    if (!PfdSaveGame::TryGet<LadderEventState>()) return;
    SetCollectedSpecialItems(0);
    SetPendingItemsProgress(0);
}

void LadderManager::SendAnalyticsEndLadder(int ladderIndex, EndReasonType reason) {
    LadderAnalyticsHandler::TrackEnded(_config.SelectLadderData(ladderIndex).ladderSteps, reason);
}

void LadderManager::SendAnalyticsWhenNewLadderStarted() {
    Log::Info("[TreasureHunt] Send started event at level {} with level appearance {}", PlayerLevelNumber(),
              LadderTunables::LevelAppearance(*LadderServices::Tunables()));
    LadderAnalyticsHandler::TrackStarted();
}

void LadderManager::SendAnalyticsProgressLadder(bool hasWon) {
    const int collected = GetCollectedSpecialItems() * (SpecialItemX2BonusActive() ? 2 : 1);
    State().TotalNumberOfSpecialItemsGetForThisLadder += collected;
    SetDirty();
    LadderAnalyticsHandler::TrackProgress(collected, hasWon);
}

} // namespace pitfold
