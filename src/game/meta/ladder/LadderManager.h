#pragma once

#include "core/object/Object.h"
#include "core/time/DateTime.h"
#include "engine/assets/AssetRef.h"
#include "game/meta/ladder/LadderConfig.h"
#include "game/registry/FeatureRegistration.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"

namespace pitfold {

class FallingItemDefinition;
class FallingItemList;
class LadderEventState;
class LadderHomeButton;
class LadderPanel;
class Sprite;
class UIHomeCollectAnimations;

/// The weekly treasure hunt: two ladders a week, each a list of steps that ask for copies of the week's special item
/// and pay a reward. Items swallowed in a won level are poured into the steps on the home screen; those of a lost or
/// quit level are dropped. Everything runs on the device, on the server-anchored clock.
class LadderManager final : public Object, public IBootedFeature {
public:
    using EndReasonType = EventEndAnalyticsData::EndReasonType;

    /// Asks the home sequence for one more pass once a reward has been placed.
    static inline bool CheckAnimationsAgain = false;

    LadderManager();
    ~LadderManager() override;
    void Dispose() override;

    /// The one of this boot of the game scene, if any.
    static LadderManager* Instance() { return _instance; }

    /// Reads the layouts, unless they were read already, and the theme, and finds the ladder that runs now. Nothing
    /// happens when the ladder is off.
    void Initialize();
    /// Throws on layouts that cannot be read.
    void OverrideLaddersFromRemoteConfig();
    void OnThematicOverrideInit();
    /// The views that show the ladder; each may be missing.
    void SetViews(Ref<LadderPanel> panel, Ref<LadderHomeButton> homeButton);
    Ref<LadderPanel> Panel() const { return _panel; }
    Ref<LadderHomeButton> HomeButton() const { return _homeButton; }

    static bool IsEnabled();
    static bool IsUnlocked();
    bool Initialized() const { return _initialized; }

    /// Which half of the week it is at `now` (UTC): 1 early, 2 late.
    static int GetLadderIndex(DateTime now);
    /// When ladder `ladderIndex`, running at `now`, ends; `current` when the index is neither.
    static DateTime LadderEndDateTime(int ladderIndex, DateTime now, DateTime current);
    /// Starts the ladder of that index now: its end, and the report that it has started.
    void SetLadderEndDateTime(int ladderIndex);
    void CheckCurrentLadder();
    /// Ends the ladder at once if its end time has passed; used by the home button's timer.
    void CheckExpiry();
    void ResetLadder();
    void InitLadder(int ladderIndex);
    DateTime EndLadderDateTime() const { return _endLadderDateTime; }
    std::string GetFormattedTimeUntilEndOfLadder() const;

    const LadderData& CurrentLadderData() const;
    int CurrentRewardIndex() const;
    int CurrentItemsProgress() const { return _currentItemsProgress; }
    int CurrentSpecialNumberOfItemsToGet() const;
    bool HasReachedMaxSteps() const;
    /// The reward of the step being filled; none once all are paid.
    const RewardSettings* CurrentReward() const;
    const RewardSettings* LastRewardInfos() const;

    int CurrentSpecialItemIndex() const { return _currentSpecialItemIndex; }
    void SetCurrentSpecialItemIndex(int index);
    std::shared_ptr<FallingItemDefinition> CurrentSpecialItem() const;
    /// "at index N" of the list the items come from, and " in theme T" when a themed week gives that list.
    std::string CurrentSpecialItemPlace() const;
    std::string CurrentSpecialItemId() const;
    AssetRef<Sprite> CurrentSpecialItemIcon() const;

    static bool SpecialItemX2BonusActive();
    /// Whether what is collected would complete the step: Play waits for the reward first.
    bool HasReward() const;
    /// No level is under way and no screen is open, so that rewards can be shown.
    static bool CanShowRewardAnimation();

    /// The ladder step of the home checks: pours what the last level collected into the steps.
    Task<> ExecuteHomeAnimation();
    Task<> ProcessCollectedItems();
    /// The items of the last won level, to the home button. The x2 bonus doubles them on the way.
    Task<> GiveTreasureItemsAsync(Ref<UIHomeCollectAnimations> animations, int count);
    /// Pours collected items into the step being filled; true when the step is full.
    Task<bool> IncrementSpecialItemProgressAsync();
    /// Pays the filled step and moves on to the next, and then shows it: the reward flying to where it goes, and the
    /// next step's.
    Task<> GetReward();
    void SetCurrentItemsProgressDirect(int progress);
    void SetCurrentItemsProgress(int progress);

    /// The treasure-item onboarding at the level of appearance; `onComplete(false)` when it is not shown.
    static void CheckUnlockLadder(std::function<void(bool)> onComplete);

    /// A swallowed copy of the week's item counts; answers the count so far in this level.
    int CollectItem();
    /// What a lost or quit level had collected is gone.
    static void DropCollectedItems();

    void SendAnalyticsEndLadder(int ladderIndex, EndReasonType reason);
    void SendAnalyticsWhenNewLadderStarted();
    void SendAnalyticsProgressLadder(bool hasWon);

    static LadderEventState& State();
    static int GetCollectedSpecialItems();
    static void SetCollectedSpecialItems(int count);
    static int GetPendingItemsProgress();
    static void SetPendingItemsProgress(int progress);
    static void SetDirty();

    /// Raised when anything that the views show has changed.
    Event<> Changed;

private:
    /// The clock is the player's: one that had run ahead ended the ladder of the right week, and one put right again
    /// finds it where it was, with no step paid twice.
    void TakeUpTheOtherLadder();
    /// A ladder begun for days whose first steps were paid before starts past them.
    void PassTheStepsPaidBefore();
    /// The current ladder's end record, unless it went before.
    void SendTheEndRecordOnce();
    void SetCurrentRewardIndex(int index);
    void EverythingIsUnlocked();
    /// The paid step's record: the next one's index, which the views take up once the reward has flown.
    void RecordStepPaid();
    /// The views take up the next step.
    Task<> PlaceNewRewardAfterRewardAnim();

    static inline LadderManager* _instance = nullptr;

    LadderConfig _config;
    bool _configRead = false;
    int _ladderIndex = 0;
    bool _initialized = false;
    bool _panelInitialized = false;
    DateTime _endLadderDateTime;
    int _currentItemsProgress = 0;
    int _currentSpecialItemIndex = 0;
    /// The x2 bonus doubles what a level brought once, when it is first shown at home.
    bool _doubledThisVisit = false;
    /// A step was paid since home's animation began, and is sent to the services once it ends.
    bool _stepPaidAtHome = false;
    std::shared_ptr<FallingItemList> _specialItems;
    /// The themed week whose list `_specialItems` is; empty for the game's own list.
    std::string _specialItemsTheme;
    Ref<LadderPanel> _panel;
    Ref<LadderHomeButton> _homeButton;
};

} // namespace pitfold
