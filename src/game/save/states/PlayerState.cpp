#include "game/save/states/PlayerState.h"

#include "core/data/CountLimits.h"
#include "core/time/Clock.h"
#include "game/config/RewardType.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/resources/PlayerTimers.h"
#include "game/save/states/GameRecordType.h"
#include "game/util/ITime.h"

namespace pitfold {

void PlayerState::Describe(Fields& fields) {
    fields("StateVersion", StateVersion);
    fields("ClientStateRevision", ClientStateRevision, Mark::LocalOnly);
    fields("AdminStateRevision", AdminStateRevision, Mark::LocalOnly);
    fields("UngrantedServerRewards", UngrantedServerRewards, Mark::LocalOnly);
    fields("GrantedPurchases", GrantedPurchases);
    fields("OrdersDeliveredHere", OrdersDeliveredHere, Mark::LocalOnly);
    fields("GrantedServerRewards", GrantedServerRewards);
    fields("GiftsPaidHere", GiftsPaidHere, Mark::LocalOnly);
    fields("ActiveDeviceId", ActiveDeviceId);
    fields("Lives", _lives);
    fields("Coins", _coins);
    fields("Score", _score);
    fields("Level", _score, Mark::WriteOnly);
    fields("LastPlayedLevel", LastPlayedLevel);
    fields("WonLevels", WonLevels);
    fields("LastLevelLostReason", LastLevelLostReason);
    fields("GameLostCount", GameLostCount);
    fields("NextLevelExtraTime", NextLevelExtraTime);
    fields("Stars", Stars);
    fields("TotalPointsCollected", TotalPointsCollected);
    fields("WinStreak", WinStreak);
    fields("SBHWin", SBHWin);
    fields("SBHTimerModificationActive", SBHTimerModificationActive);
    fields("DefeatCount", DefeatCount);
    fields("EaseMechanicDefeatCount", EaseMechanicDefeatCount);
    fields("NumberOfRevivesLastLevel", NumberOfRevivesLastLevel);
    fields("ProgressionData", _progressionData);
    fields("DynamicDifficultyData", DynamicDifficultyData);
    fields("LivesTimer", LivesTimer);
    fields("UnlimitedLivesTimer", UnlimitedLivesTimer);
    fields("UnlimitedBonusChronoTimer", UnlimitedBonusChronoTimer);
    fields("UnlimitedBonusLightningTimer", UnlimitedBonusLightningTimer);
    fields("SpecialItemX2Timer", SpecialItemX2Timer);
    // Saved under the name it had when it only held the moment of the last grant.
    fields("TimersGrantedTime", TimersClock, Mark::LocalOnly);
    fields("TimersDeviceClock", TimersDeviceClock, Mark::LocalOnly);
    fields("TimersSetBack", TimersSetBackSeconds, Mark::LocalOnly);
    fields("TimersRightClock", TimersRightClock, Mark::LocalOnly);
    fields("TimersBeforeLeap", TimersBeforeLeap, Mark::LocalOnly | Mark::OmitNull);
    fields("TimersGrantedOnDevice", TimersGrantedOnDevice, Mark::LocalOnly | Mark::OmitNull);
    fields("TimersBeforeSetBack", TimersBeforeSetBack, Mark::LocalOnly | Mark::OmitNull);
    fields("TimersHeld", TimersHeld, Mark::LocalOnly | Mark::OmitNull);
    fields("TimersShownOnServicesClock", TimersShownOnServicesClock, Mark::LocalOnly | Mark::OmitNull);
    fields("AwaitingServicesCopy", AwaitingServicesCopy, Mark::LocalOnly | Mark::OmitNull);
    fields("FormsSent", FormsSent, Mark::LocalOnly | Mark::OmitNull);
    fields("BonusInventory", BonusInventory);
    fields("Flags", Flags);
    fields("FirstDefeatLevels", FirstDefeatLevels);
    fields("FirstTryWinCount", FirstTryWinCount);
    fields("AccountCreationDate", AccountCreationDate);
    fields("RecordData", RecordData);
    fields("RecordDataSavedTime", RecordDataSavedTime);
    fields("SessionsCount", _sessionsCount);
    fields("DaysPlayedCount", _daysPlayedCount);
}

void PlayerState::OnBeforeSerialize() {
    RecordData.OnBeforeSerialize();
}

void PlayerState::OnAfterDeserialize() {
    RecordData.OnAfterDeserialize();
    std::set<std::string> seen;
    std::erase_if(Flags, [&seen](const std::string& flag) { return !seen.insert(flag).second; });
    // A timer dated years ahead, by a tampered file or the services' copy of one, would run that long; one granted on
    // a clock that has since been set back would run on from the grant's time, and go up so to the services, which
    // refuse it.
    PlayerTimers::FollowTheClock(*this, ITime::Default ? ITime::Default->UtcNow() : Clock::UtcNow());
    // Sent as it is now, what is left of a damaged state would replace the player's progress on the services. As a
    // save that was reset, it takes the services' copy at the next sync instead, and plays on with what is left until
    // then.
    if (WasReadOutOfBounds()) ClientStateRevision = 0;
}

void PlayerState::SetLives(int lives) {
    _lives = lives;
    LivesChanged.Raise(lives);
}

void PlayerState::AddCoins(int amount) {
    // Held within the bounds that a saved state keeps to, and heard as the change that was really made.
    const int before = _coins;
    _coins = int(Math::Clamp<int64_t>(int64_t(_coins) + amount, 0, CountLimits::MaxCount));
    CoinsChanged.Raise(Coins(), _coins - before);
    AddToRecordData(GameRecordType::UpdateCoins, ITime::Default->UtcNow());
}

void PlayerState::SetCoins(int coins) {
    AddCoins(Math::TruncateToInt(double(coins) - _coins));
}

void PlayerState::SetLevel(int level) {
    // Past the last level that the bounds know, the player plays on at it: a level beyond them would be refused by
    // the services, and with it every later sync.
    _score = std::clamp(level, 0, CountLimits::MaxLevel);
    LevelChanged.Raise(level);
}

int PlayerState::GetBonusInventoryCount(const std::string& id) const {
    return BonusInventory.contains(id) ? BonusInventory.at(id) : 0;
}

void PlayerState::SetInventoryCount(const std::string& id, int count) {
    if (!BonusInventory.contains(id) || BonusInventory.at(id) != count) BonusInventoryChanged.Raise(id, count);
    BonusInventory[id] = count;
}

void PlayerState::AddInventoryCount(const std::string& id, int count) {
    const int total = Math::TruncateToInt(double(BonusInventory[id]) + count);
    BonusInventory[id] = total;
    BonusInventoryChanged.Raise(id, total);
}

float PlayerState::GetItemInventoryCount(RewardType rewardType, DateTime now) const {
    const auto minutesUntil = [now](DateTime end) { return float(Math::CeilToInt((end - now).TotalMinutes())); };
    switch (rewardType) {
    case RewardType::Bonus_Compass:
    case RewardType::Bonus_Enlarge:
    case RewardType::Bonus_Magnet:
    case RewardType::Bonus_TimeFreeze:
    case RewardType::Bonus_Chrono:
    case RewardType::Bonus_Lightning:
        return float(GetBonusInventoryCount(PlayerBonusesHelper::GetBonusIdByType(rewardType)));
    case RewardType::Coin: return float(_coins);
    case RewardType::LifeRefill:
    case RewardType::Life: return float(_lives);
    case RewardType::UnlimitedLives: return minutesUntil(UnlimitedLivesTimer);
    case RewardType::UnlimitedBonusChrono: return minutesUntil(UnlimitedBonusChronoTimer);
    case RewardType::UnlimitedBonusLightning: return minutesUntil(UnlimitedBonusLightningTimer);
    default:
        Log::Warning("[PlayerState] GetItemInventoryCount: No mapping for reward type {}", EnumName(rewardType));
        return 0;
    }
}

bool PlayerState::IsSpecialItemX2BonusActive() const {
    return SpecialItemX2Timer > ITime::Default->UtcNow();
}

void PlayerState::AddToRecordData(GameRecordType item, DateTime saveTime) {
    if (!RecordData.Contains(item)) RecordData.Add(item);
    RecordDataSavedTime = saveTime;
}

void PlayerState::ResetRecordData() {
    RecordData.Clear();
    RecordDataSavedTime = DateTime::MinValue();
}

void PlayerState::SetSessionsCount(int count) {
    _sessionsCount = count;
    SessionsCountChanged.Raise(count);
}

void PlayerState::SetDaysPlayedCount(int count) {
    _daysPlayedCount = count;
    DaysPlayedCountChanged.Raise(count);
}

void PlayerState::SetProgressionData(std::vector<PackBasedProgressionData> progressionData, bool debug) {
    if (debug && progressionData.size() < _progressionData.size())
        Log::Error("Overriding progression data with {} elements with smaller collection of {} elements.",
                   _progressionData.size(), progressionData.size());
    _progressionData = std::move(progressionData);
}

void PlayerState::RecreateProgressionData(std::string_view caller, bool debug) {
    SetProgressionData({}, debug);
    FillProgressionFromLevel(*this, caller);
}

PackBasedProgressionData* PlayerState::GetProgressionForPack(std::string_view packId) {
    const auto found = std::ranges::find(_progressionData, packId, &PackBasedProgressionData::PackId);
    return found == _progressionData.end() ? nullptr : &*found;
}

PackBasedProgressionData* PlayerState::CurrentPackProgression() {
    return _progressionData.empty() ? nullptr : &_progressionData.back();
}

std::optional<DateTime> PlayerState::AwaitsServicesCopySince(std::string_view key) const {
    if (!AwaitingServicesCopy) return std::nullopt;
    const auto found = std::ranges::find(*AwaitingServicesCopy, key, &AwaitedStateCopy::Key);
    return found == AwaitingServicesCopy->end() ? std::nullopt : std::make_optional(found->Since);
}

void PlayerState::AwaitServicesCopy(std::string key, DateTime since) {
    // The first loss is the one that the services' copy stands in for; a later start that finds it again changes
    // nothing.
    if (AwaitsServicesCopySince(key)) return;
    if (!AwaitingServicesCopy) AwaitingServicesCopy.emplace();
    AwaitingServicesCopy->push_back({std::move(key), since});
}

bool PlayerState::StopAwaitingServicesCopy(std::string_view key) {
    if (!AwaitingServicesCopy ||
        std::erase_if(*AwaitingServicesCopy, [key](const AwaitedStateCopy& copy) { return copy.Key == key; }) == 0)
        return false;
    if (AwaitingServicesCopy->empty()) AwaitingServicesCopy.reset();
    return true;
}

bool PlayerState::HasFlag(std::string_view flag) const {
    return std::ranges::find(Flags, flag) != Flags.end();
}

} // namespace pitfold
