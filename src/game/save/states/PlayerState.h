#pragma once

#include "core/object/Event.h"
#include "core/time/DateTime.h"
#include "game/config/PackBasedProgressionData.h"
#include "game/config/RewardsForward.h"
#include "game/save/IGameState.h"
#include "game/save/states/DynamicDifficultyPlayerData.h"
#include "game/save/states/GameRecordData.h"

namespace pitfold {

/// A purchase that this device paid, as it keeps it for itself: what was bought, and when.
struct OrderDeliveredHere {
    std::string OrderId;
    std::string ProductId;
    /// When it was bought, on the game's clock, as the weekly offer's window goes by.
    DateTime Bought;
    /// Whether the services have taken progress that holds its order (or, on the older road, the coins that came
    /// after it): only one not sent can be missing from another device's progress. None for an entry written before
    /// this was kept, which counts as sent: nearly every purchase goes up with the sync that its payment starts, and
    /// paying again one that went up pays it twice.
    std::optional<bool> Sent;

    void Describe(Fields& fields) {
        fields("OrderId", OrderId);
        fields("ProductId", ProductId);
        fields("Bought", Bought);
        fields("Sent", Sent);
    }
};

/// An operator's gift that this device paid, as it keeps it for itself: the gift as the services handed it out, with
/// what it pays.
struct GiftPaidHere {
    std::string Id;
    Json Gift;
    /// Whether the services have taken progress that holds its id (or, on the older road, the coins that came after
    /// it): only one not sent can be missing from another device's progress.
    bool Sent = false;

    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("Gift", Gift);
        fields("Sent", Sent);
    }
};

/// The granted timers' ends as they stood at the latest moment that the clock showed them, kept when it next stood
/// further on than `PlayerTimers::LongestGap`: each one that was running then and had run out on the later clock, and
/// none for the others.
struct TimersBeforeALeap {
    DateTime Clock;
    /// Where the clock stood once it had moved on; none in a state kept before it was noted.
    DateTime Landing;
    DateTime UnlimitedLivesTimer;
    DateTime UnlimitedBonusChronoTimer;
    DateTime UnlimitedBonusLightningTimer;
    DateTime SpecialItemX2Timer;

    void Describe(Fields& fields) {
        fields("Clock", Clock);
        fields("Landing", Landing);
        fields("UnlimitedLivesTimer", UnlimitedLivesTimer);
        fields("UnlimitedBonusChronoTimer", UnlimitedBonusChronoTimer);
        fields("UnlimitedBonusLightningTimer", UnlimitedBonusLightningTimer);
        fields("SpecialItemX2Timer", SpecialItemX2Timer);
    }
};

/// For each granted timer lengthened on the device's own clock since the services' clock last showed the timers, the
/// end that it had before the first such grant, and on by what those grants added: the least that it runs to on the
/// services' clock, should the device's clock prove to have stood ahead of theirs. None for the others.
struct TimersGrantedOnTheDevice {
    DateTime UnlimitedLivesTimer;
    DateTime UnlimitedBonusChronoTimer;
    DateTime UnlimitedBonusLightningTimer;
    DateTime SpecialItemX2Timer;
    /// The end that the latest of those grants left each timer at, on the device's clock, moved with the timer as the
    /// game follows that clock: a timer that stands elsewhere since, as one that a download brought, no longer runs on
    /// that clock. None in an older save.
    DateTime UnlimitedLivesTimerEnd;
    DateTime UnlimitedBonusChronoTimerEnd;
    DateTime UnlimitedBonusLightningTimerEnd;
    DateTime SpecialItemX2TimerEnd;
    /// The moment of the latest of those grants that found the timer run out, on the device's clock, so that it ran
    /// from there on that clock alone; none if each found it running.
    DateTime UnlimitedLivesTimerStarted;
    DateTime UnlimitedBonusChronoTimerStarted;
    DateTime UnlimitedBonusLightningTimerStarted;
    DateTime SpecialItemX2TimerStarted;
    /// The moment of the first of those grants, on the device's clock, and the end that the timer had before it; none
    /// in an older save.
    DateTime UnlimitedLivesTimerFirstGranted;
    DateTime UnlimitedBonusChronoTimerFirstGranted;
    DateTime UnlimitedBonusLightningTimerFirstGranted;
    DateTime SpecialItemX2TimerFirstGranted;
    DateTime UnlimitedLivesTimerBefore;
    DateTime UnlimitedBonusChronoTimerBefore;
    DateTime UnlimitedBonusLightningTimerBefore;
    DateTime SpecialItemX2TimerBefore;

    void Describe(Fields& fields) {
        fields("UnlimitedLivesTimer", UnlimitedLivesTimer);
        fields("UnlimitedBonusChronoTimer", UnlimitedBonusChronoTimer);
        fields("UnlimitedBonusLightningTimer", UnlimitedBonusLightningTimer);
        fields("SpecialItemX2Timer", SpecialItemX2Timer);
        fields("UnlimitedLivesTimerEnd", UnlimitedLivesTimerEnd);
        fields("UnlimitedBonusChronoTimerEnd", UnlimitedBonusChronoTimerEnd);
        fields("UnlimitedBonusLightningTimerEnd", UnlimitedBonusLightningTimerEnd);
        fields("SpecialItemX2TimerEnd", SpecialItemX2TimerEnd);
        fields("UnlimitedLivesTimerStarted", UnlimitedLivesTimerStarted);
        fields("UnlimitedBonusChronoTimerStarted", UnlimitedBonusChronoTimerStarted);
        fields("UnlimitedBonusLightningTimerStarted", UnlimitedBonusLightningTimerStarted);
        fields("SpecialItemX2TimerStarted", SpecialItemX2TimerStarted);
        fields("UnlimitedLivesTimerFirstGranted", UnlimitedLivesTimerFirstGranted);
        fields("UnlimitedBonusChronoTimerFirstGranted", UnlimitedBonusChronoTimerFirstGranted);
        fields("UnlimitedBonusLightningTimerFirstGranted", UnlimitedBonusLightningTimerFirstGranted);
        fields("SpecialItemX2TimerFirstGranted", SpecialItemX2TimerFirstGranted);
        fields("UnlimitedLivesTimerBefore", UnlimitedLivesTimerBefore);
        fields("UnlimitedBonusChronoTimerBefore", UnlimitedBonusChronoTimerBefore);
        fields("UnlimitedBonusLightningTimerBefore", UnlimitedBonusLightningTimerBefore);
        fields("SpecialItemX2TimerBefore", SpecialItemX2TimerBefore);
    }
};

/// The granted timers' ends as they stood before the device's own clock was set back from a moment that only it had
/// shown, and that moment: should the services' clock show that it stood ahead of theirs, the set-back put a lead right
/// and took time from timers that ran on their clock.
struct TimersBeforeASetBack {
    DateTime Clock;
    /// Where the right clock was taken to stand once the device's own clock, put right, let the set-back go before
    /// the services answered: until they do, that clock may yet prove to stand ahead of theirs. None while it is held.
    DateTime LetGoAt;
    DateTime UnlimitedLivesTimer;
    DateTime UnlimitedBonusChronoTimer;
    DateTime UnlimitedBonusLightningTimer;
    DateTime SpecialItemX2Timer;

    void Describe(Fields& fields) {
        fields("Clock", Clock);
        fields("LetGoAt", LetGoAt);
        fields("UnlimitedLivesTimer", UnlimitedLivesTimer);
        fields("UnlimitedBonusChronoTimer", UnlimitedBonusChronoTimer);
        fields("UnlimitedBonusLightningTimer", UnlimitedBonusLightningTimer);
        fields("SpecialItemX2Timer", SpecialItemX2Timer);
    }
};

/// A synced state that could not be read from its file (damaged, lost while the rest of the save stood, or holding what
/// no version writes) and that waits for the services' copy in place of the fresh one it was given.
struct AwaitedStateCopy {
    /// The state's key on the services.
    std::string Key;
    /// When the loss was found, on the device's clock.
    DateTime Since;

    void Describe(Fields& fields) {
        fields("Key", Key);
        fields("Since", Since);
    }
};

/// Where a set-back of the clock that is held left each granted timer, moved on as the game moves the timer since: once
/// the clock is right again, only a timer that still stands there is moved forward with the others, as one that stands
/// elsewhere came from elsewhere meanwhile, as one that the services handed over, and stands on the right clock.
struct TimersHeldBack {
    DateTime UnlimitedLivesTimer;
    DateTime UnlimitedBonusChronoTimer;
    DateTime UnlimitedBonusLightningTimer;
    DateTime SpecialItemX2Timer;
    /// For each timer that a grant lengthened on the clock set back, the end that the latest such grant left it at,
    /// moved on as the game moves the timer. None for the others.
    DateTime UnlimitedLivesTimerGranted;
    DateTime UnlimitedBonusChronoTimerGranted;
    DateTime UnlimitedBonusLightningTimerGranted;
    DateTime SpecialItemX2TimerGranted;
    /// For each of those grants, where the clock set back stood when it first moved on by more than a little at once
    /// after it, as between two starts (it may have been moved ahead there), moved as the timer moves back; none while
    /// it has not.
    DateTime UnlimitedLivesTimerMovedOn;
    DateTime UnlimitedBonusChronoTimerMovedOn;
    DateTime UnlimitedBonusLightningTimerMovedOn;
    DateTime SpecialItemX2TimerMovedOn;
    /// Where it left the wait for the next life, moved on as the game moves that wait. None in an older save, whose
    /// hold gives that wait back whatever it stands at.
    DateTime LivesTimer;

    void Describe(Fields& fields) {
        fields("UnlimitedLivesTimer", UnlimitedLivesTimer);
        fields("UnlimitedBonusChronoTimer", UnlimitedBonusChronoTimer);
        fields("UnlimitedBonusLightningTimer", UnlimitedBonusLightningTimer);
        fields("SpecialItemX2Timer", SpecialItemX2Timer);
        fields("UnlimitedLivesTimerGranted", UnlimitedLivesTimerGranted);
        fields("UnlimitedBonusChronoTimerGranted", UnlimitedBonusChronoTimerGranted);
        fields("UnlimitedBonusLightningTimerGranted", UnlimitedBonusLightningTimerGranted);
        fields("SpecialItemX2TimerGranted", SpecialItemX2TimerGranted);
        fields("UnlimitedLivesTimerMovedOn", UnlimitedLivesTimerMovedOn);
        fields("UnlimitedBonusChronoTimerMovedOn", UnlimitedBonusChronoTimerMovedOn);
        fields("UnlimitedBonusLightningTimerMovedOn", UnlimitedBonusLightningTimerMovedOn);
        fields("SpecialItemX2TimerMovedOn", SpecialItemX2TimerMovedOn);
        fields("LivesTimer", LivesTimer);
    }
};

/// The granted timers' ends as the services' clock last showed them with nothing held back, and where the game has
/// moved each since as it follows the device's own clock. At their next answer, a timer that still stands where the
/// game moved it ran on their clock from the end that they showed, with what grants on the device's clock added: it
/// ends no further on, whatever the device's clock did between, nor, once nothing is held back, any earlier than that
/// end, or than their moment where it had run out by then, with those grants on top.
struct TimersShownOnTheServicesClock {
    /// The services' moment at which they were noted: what was claimed on the device's clock since was claimed no
    /// earlier, and runs on their clock at least from there.
    DateTime Clock;
    DateTime UnlimitedLivesTimer;
    DateTime UnlimitedBonusChronoTimer;
    DateTime UnlimitedBonusLightningTimer;
    DateTime SpecialItemX2Timer;
    DateTime UnlimitedLivesTimerMoved;
    DateTime UnlimitedBonusChronoTimerMoved;
    DateTime UnlimitedBonusLightningTimerMoved;
    DateTime SpecialItemX2TimerMoved;
    /// What grants on the device's own clock have added to each since, in seconds.
    int64_t UnlimitedLivesTimerAdded = 0;
    int64_t UnlimitedBonusChronoTimerAdded = 0;
    int64_t UnlimitedBonusLightningTimerAdded = 0;
    int64_t SpecialItemX2TimerAdded = 0;

    void Describe(Fields& fields) {
        fields("Clock", Clock);
        fields("UnlimitedLivesTimer", UnlimitedLivesTimer);
        fields("UnlimitedBonusChronoTimer", UnlimitedBonusChronoTimer);
        fields("UnlimitedBonusLightningTimer", UnlimitedBonusLightningTimer);
        fields("SpecialItemX2Timer", SpecialItemX2Timer);
        fields("UnlimitedLivesTimerMoved", UnlimitedLivesTimerMoved);
        fields("UnlimitedBonusChronoTimerMoved", UnlimitedBonusChronoTimerMoved);
        fields("UnlimitedBonusLightningTimerMoved", UnlimitedBonusLightningTimerMoved);
        fields("SpecialItemX2TimerMoved", SpecialItemX2TimerMoved);
        fields("UnlimitedLivesTimerAdded", UnlimitedLivesTimerAdded);
        fields("UnlimitedBonusChronoTimerAdded", UnlimitedBonusChronoTimerAdded);
        fields("UnlimitedBonusLightningTimerAdded", UnlimitedBonusLightningTimerAdded);
        fields("SpecialItemX2TimerAdded", SpecialItemX2TimerAdded);
    }

    bool operator==(const TimersShownOnTheServicesClock&) const = default;
};

/// The player's level, lives, coins, boosters and timers. Grant and spend through `IGameResourcesManager`.
class PlayerState : public IGameState, public IGameStateSerializationListener {
public:
    std::string_view ServerStateKey() const override { return "Main"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;

    int Lives() const { return _lives; }
    void SetLives(int lives);
    int Coins() const { return _coins; }
    /// The total stops at 0.
    void AddCoins(int amount);
    void SetCoins(int coins);
    /// The number of levels completed: the player is on level `Level() + 1`. It stops at `CountLimits::MaxLevel`.
    int Level() const { return _score; }
    int Score() const { return _score; }
    void SetLevel(int level);

    int GetBonusInventoryCount(const std::string& id) const;
    void SetInventoryCount(const std::string& id, int count);
    void AddInventoryCount(const std::string& id, int count);
    /// How much of that is held; for a timer, the minutes left, rounded up.
    float GetItemInventoryCount(RewardType rewardType, DateTime now) const;
    bool IsSpecialItemX2BonusActive() const;

    void AddToRecordData(GameRecordType item, DateTime saveTime);
    void ResetRecordData();

    int SessionsCount() const { return _sessionsCount; }
    void SetSessionsCount(int count);
    int DaysPlayedCount() const { return _daysPlayedCount; }
    void SetDaysPlayedCount(int count);

    /// In the order of play.
    std::vector<PackBasedProgressionData>& ProgressionData() { return _progressionData; }
    const std::vector<PackBasedProgressionData>& ProgressionData() const { return _progressionData; }
    /// With `debug`, losing entries is logged as an error.
    void SetProgressionData(std::vector<PackBasedProgressionData> progressionData, bool debug = false);
    /// Empties the list and fills it again from the level number. `caller` is for the log.
    void RecreateProgressionData(std::string_view caller, bool debug = false);
    /// Fills an empty list from the level number. The progression fills it, since only it knows the packs; until it
    /// has, the list stays empty.
    static inline void (*FillProgressionFromLevel)(PlayerState& player,
                                                   std::string_view caller) = [](PlayerState&, std::string_view) {};
    /// Null when there is none. The pointers last until the list changes.
    PackBasedProgressionData* GetProgressionForPack(std::string_view packId);
    PackBasedProgressionData* CurrentPackProgression();
    void SetDynamicDifficultyData(const DynamicDifficultyPlayerData& data) { DynamicDifficultyData = data; }

    bool HasFlag(std::string_view flag) const;

    Event<int> LivesChanged;
    /// The new total, and the amount that was asked for.
    Event<int, int> CoinsChanged;
    Event<int> LevelChanged;
    Event<std::string, int> BonusInventoryChanged;
    Event<int> SessionsCountChanged;
    Event<int> DaysPlayedCountChanged;

    /// For the inventory upload only.
    int StateVersion = std::numeric_limits<int>::min();
    int64_t ClientStateRevision = 0;
    int64_t AdminStateRevision = 0;
    std::string ActiveDeviceId;
    /// Gifts that the backend has handed over, and whose chests are still to be opened.
    std::vector<Json> UngrantedServerRewards;
    /// The store's order ids of the purchases whose goods this state holds. The store offers a purchase again until
    /// it hears that it was delivered, and this is how a purchase that a crash left in between is not paid twice.
    std::vector<std::string> GrantedPurchases;
    /// The latest `MaxOrdersDeliveredHere` purchases paid on this device, kept on it alone. Progress that another
    /// device sent, taken in place of this device's, lacks the goods of any of them that had not gone up yet: such a
    /// purchase is one whose order `GrantedPurchases` lacks and that was never sent, and is paid again on that
    /// progress.
    std::vector<OrderDeliveredHere> OrdersDeliveredHere;
    /// Marks sent each of `OrdersDeliveredHere` whose order `isSent` names. True if it marked any.
    template <class Predicate>
    bool MarkOrdersSent(Predicate isSent) {
        bool marked = false;
        for (OrderDeliveredHere& order : OrdersDeliveredHere)
            if (order.Sent != true && isSent(order.OrderId)) marked = true, order.Sent = true;
        return marked;
    }
    static constexpr size_t MaxOrdersDeliveredHere = 64;
    /// The ids of the backend's gifts whose goods this state holds. The backend hands a gift out again until it hears
    /// that it was paid, and this is how a gift that a crash left in between is not paid twice.
    std::vector<std::string> GrantedServerRewards;
    /// The latest `MaxGiftsPaidHere` of the backend's gifts paid on this device, kept on it alone, as
    /// `OrdersDeliveredHere` keeps the purchases: the backend strikes a gift off once it hears that it was paid, so one
    /// whose id the progress kept lacks, and that was never sent, is paid again on that progress.
    std::vector<GiftPaidHere> GiftsPaidHere;
    static constexpr size_t MaxGiftsPaidHere = 64;
    /// Marks sent each of `GiftsPaidHere` whose id `isSent` names. True if it marked any.
    template <class Predicate>
    bool MarkGiftsSent(Predicate isSent) {
        bool marked = false;
        for (GiftPaidHere& gift : GiftsPaidHere)
            if (!gift.Sent && isSent(gift.Id)) marked = true, gift.Sent = true;
        return marked;
    }
    /// Whether the gift of that id was paid here and has not gone up yet.
    bool IsGiftPaidHereUnsent(const std::string& id) const {
        return std::ranges::any_of(GiftsPaidHere, [&id](const GiftPaidHere& gift) { return !gift.Sent && gift.Id == id; });
    }

    int LastPlayedLevel = 0;
    /// In a row.
    int WonLevels = 0;
    std::string LastLevelLostReason;
    int GameLostCount = 0;
    int NextLevelExtraTime = 0;
    int Stars = 0;
    int TotalPointsCollected = 0;
    int WinStreak = 0;
    int SBHWin = 0;
    bool SBHTimerModificationActive = false;
    int DefeatCount = 0;
    int EaseMechanicDefeatCount = 0;
    int NumberOfRevivesLastLevel = 0;
    DynamicDifficultyPlayerData DynamicDifficultyData;

    /// When the next life arrives. The timers below it are end times.
    DateTime LivesTimer;
    DateTime UnlimitedLivesTimer;
    DateTime UnlimitedBonusChronoTimer;
    DateTime UnlimitedBonusLightningTimer;
    DateTime SpecialItemX2Timer;
    /// The latest moment that the services' clock showed the timers above as the game played or granted on it; while
    /// that clock is set back, the latest that the set-back clock has shown. Older saves hold the moment of the last
    /// grant here, on whichever clock it was made.
    DateTime TimersClock;
    /// As above, on the device's own clock, which the game goes by before the services first answer and offline.
    DateTime TimersDeviceClock;
    /// How far the clock stands behind the latest it showed before it was set back, in seconds: the timers above were
    /// moved back by as much, and move forward again by it once the clock is right again.
    int64_t TimersSetBackSeconds = 0;
    /// While they are moved back, the latest moment that the right clock can have shown them: the clock that stands
    /// there again is right, and they move forward again.
    DateTime TimersRightClock;
    /// What the timers had on the clock before one that had moved on too far to be time that passed, until a clock
    /// set back after it takes it: a clock that ran ahead and is put right again loses none of them.
    std::optional<TimersBeforeALeap> TimersBeforeLeap;
    /// While a set-back of the device's own clock is held, and once the device's clock let it go until the services
    /// answer, what the timers had before it (see `TimersBeforeASetBack`).
    std::optional<TimersBeforeASetBack> TimersBeforeSetBack;
    /// While the timers are held back, where the hold left them (see `TimersHeldBack`); none in an older save, whose
    /// hold moves every timer forward again.
    std::optional<TimersHeldBack> TimersHeld;
    /// What grants on the device's own clock added to the timers above, until the services' clock next shows them.
    std::optional<TimersGrantedOnTheDevice> TimersGrantedOnDevice;
    /// The timers above as the services' clock last showed them (see `TimersShownOnTheServicesClock`); none before it
    /// first has, in an older save, and while something that it cannot bound, as a grant on it while they are held
    /// back, stands between.
    std::optional<TimersShownOnTheServicesClock> TimersShownOnServicesClock;

    /// The synced states that wait for the services' copy (see `AwaitedStateCopy`); none when no state does. Kept on
    /// this device only, with the revisions: until the services have answered for a state, it does not go up.
    std::optional<std::vector<AwaitedStateCopy>> AwaitingServicesCopy;
    /// When the state of that key began to wait for the services' copy, if it does.
    std::optional<DateTime> AwaitsServicesCopySince(std::string_view key) const;
    void AwaitServicesCopy(std::string key, DateTime since);
    /// Whether that state was waiting.
    bool StopAwaitingServicesCopy(std::string_view key);

    /// For each synced state, a hash of its form as the services last took it from this device or handed it down, or
    /// as the game's own bookkeeping left it since (see `UnsentProgress`). Kept on this device only; none in an older
    /// save, whose states all count as changed here.
    std::optional<OrderedMap<std::string, std::string>> FormsSent;

    OrderedMap<std::string, int> BonusInventory;
    /// Things that happen once, chiefly onboarding steps.
    std::vector<std::string> Flags;
    std::vector<int> FirstDefeatLevels;
    /// Moved to `AccountState`. It stays so that old saves can be migrated.
    int FirstTryWinCount = 0;
    DateTime AccountCreationDate;
    GameRecordData RecordData;
    DateTime RecordDataSavedTime;

    /// These two are not saved: the boosters chosen for the next level, and whether it starts without the home screen.
    std::vector<std::string> EnabledStartEatableBonus;
    bool StartWithoutHome = false;

private:
    int _lives = 0;
    int _coins = 0;
    int _score = 0;
    int _sessionsCount = 0;
    int _daysPlayedCount = 0;
    std::vector<PackBasedProgressionData> _progressionData;
};

} // namespace pitfold
