#pragma once

#include "core/object/Lifespan.h"
#include "core/time/DateTime.h"
#include "engine/scene/Template.h"
#include "game/config/GameSettings.h"
#include "game/config/GameState.h"
#include "game/util/SingletonMB.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

class EatableGameBonus;
class Hole;
class HomeAnimationChecks;
class MetaBonus;
class MetaMalus;
class StarCalculationService;
class TitleObject;
struct DifficultyTier;
struct LevelData;

/// The controller of the game scene: it boots the scene, shows home, and runs one level from start to end. The scene is
/// reloaded after every level, so each instance starts afresh; only the statics carry results over.
///
/// Its code is split by stage: GameManager.cpp (boot and home), then GameManagerStart, -Level and -Leave.
class GameManager final : public SingletonMB<GameManager> {
public:
    GameManager();
    ~GameManager() override;
    void Describe(Fields& fields) override;

    /// Results of the last level; all but the duration are 0 after a loss or quit.
    static inline int LastWonStars = 0;
    /// Until the home screen has flown them into the counter.
    static inline int LastWonCoins = 0;
    /// 1 after a win.
    static inline int LastWonLevel = 0;
    static inline int LastWonLevelForBonusUnlock = 0;
    static inline int LastWonLevelForWeeklyUnlock = 0;
    /// The seconds that were left.
    static inline int LastWonLevelDuration = 0;
    static inline bool RestartBecauseOfHardReload = false;
    /// While set, it is played in place of the regular level.
    static inline std::shared_ptr<LevelData> ForceLevel;

    static inline Event<> OnGameStarted;
    static inline Event<> OnGameLost;
    /// The stars of a won level, once the star tournament counts them.
    static inline Event<int> OnPlayerWinsStars;
    static inline Event<> OnGameQuit;
    /// A break-time level was won.
    static inline Event<> OnSpecialLevelWins;

    Ref<pitfold::MetaBonus> MetaBonus;
    Ref<pitfold::MetaMalus> MetaMalus;

    bool HasGameInit = false;
    bool IsGameStarting = false;
    bool HasGameStarted = false;
    bool HasGameEnded = false;
    bool IsBreaktimeLevel = false;
    bool CanExtraTime = false;
    /// Each of these three holds the level timer.
    bool IsPause = false;
    bool IsTimeFreeze = false;
    bool IsAddingTime = false;
    int TimeSpentInLevel = 0;
    int NbExtraTimeUsed = 0;
    int CoinsUsedDuringLevel = 0;
    /// Seconds to the next life, or to the end of unlimited lives.
    int LivesRegenTimer = 0;
    /// A feature opened the start-game popup while the home checks ran.
    bool HasOpenedStartGamePopup = false;

    GameState State() const;
    void SetState(GameState state);
    Ref<Hole> LocalPlayer() const { return _localPlayer; }
    const Prefab<Hole>& GetHolePrefab() const { return _holeImprovedPrefab; }
    bool DebugForceLevel() const { return _debugForceLevel; }
    /// Seconds left.
    int Duration() const { return _duration; }
    int CompleteLevelDuration() const { return _levelDuration + _bonusDuration; }
    int PreviousWinStreak() const { return _previousWinStreak; }
    bool Exploded() const { return _exploded; }
    const std::string& LevelFailedReason() const { return _levelFailedReason; }
    /// On the way out of this game scene: a reload or a hard reload has begun.
    bool IsLeaving() const { return _isLeaving; }
    void SetLevelFailedReason(std::string reason);

    /// One tick of the lives display, which also regenerates at most one life.
    void OnLivesTimer(DateTime now);
    void StartHomeAnimations();
    void StopHomeAnimations();
    bool HasFinishedAnimationsLoop() const;
    /// True during the first pass of the home checks.
    bool IsInHomeAnimationsLoop() const;

    /// True if a start was launched. With no life left it opens the popup that says so.
    bool CheckLivesAndStartGame();
    Task<> RunGameStart(bool skipHome);

    void AddTime(int seconds);
    /// Always leaves a second.
    void RemoveTime(int seconds);
    int CalculateStars() const;
    int GetCoinReward() const;
    void GiveCoins(int quantity, ResourceFlowReason flowReason, EventId trackEventId = {});

    void GameWinLevel(bool isDebug = false);
    /// Wins with ten seconds left, for testing.
    void WinLate(bool isDebug);
    void Explode();
    void GameLostExploded();
    /// The level is failed, but the player may still buy a way on.
    void GameFailed(const std::string& reason);
    /// The offer for the next extra time. Throws if the settings hold none.
    GameSettings::ExtraTimeSetting GetExtraTimeSetting() const;
    void ResumeGame();
    void ReviveAfterExplosion();
    /// Books the defeat.
    void GameLost(const std::string& reason);

    /// These end in the scene's reload, and run on when this object is gone.
    Task<> QuitGame();
    Task<> RestartLevel();
    static Task<> ReloadScene();
    /// Saves, and starts the whole application again. The home of the game being left stops its checks first.
    static Task<> HardReload();

private:
    void Start() override;
    void OnFocus(bool focused) override;
    void OnDestroy() override;

    void StartAsync();
    Task<> StartLoadPlayfabOnNextFrame();
    Task<> InitAfterServerLoading();
    Task<> Boot();
    static void InitNewPlayerLocally();
    void InitHome();
    Task<> InitGame();
    void SpawnHole(const LevelData& level);
    void CreateEatableBonuses();
    static DifficultyTier GetActiveDifficultyTier();
    void SetLevelDuration(const LevelData& levelData);
    void UpdateDifficultyTier();
    Task<> ShowHomeScreen(bool goToHome);
    static void OfferRetry(const std::exception& error);

    Task<> GameStart();
    /// The seconds that the player had to wait; nothing if the spawn failed.
    Task<std::optional<float>> WaitForLevelSpawn();
    void SpendLife();
    Task<> OnGameStartSetupLevel();
    void OnGameStartActivateBonus();
    void QueueBagBonus();
    void StartGameCallback();
    void OnCoinsChangedDuringLevel(int newCoinsValue, int change);

    void RestartGameLoop();
    Routine GameLoopCoroutine();
    void HoldWinStreaks();
    bool IsTimerHeld() const;
    void GameWinBreaktime();
    /// Returns the coins.
    int PayForWin(int stars);
    void GameWin(int coinReward, int stars);
    void RecordAttempt(bool won) const;
    /// What a loss and a quit have in common.
    void CountDefeat();
    void ReportFailure(const std::string& reason);

    Prefab<Hole> _holeImprovedPrefab;
    Ref<TitleObject> _titleObject;
    bool _debugForceLevel = false;

    std::unique_ptr<HomeAnimationChecks> _homeChecks;
    std::unique_ptr<StarCalculationService> _starCalculationService;
    Ref<Hole> _localPlayer;
    std::vector<Ref<EatableGameBonus>> _bonus;
    Task<> _spawnLevelTask;
    RoutineHandle _gameLoopRoutine;
    int _duration = 0;
    int _levelDuration = 0;
    int _bonusDuration = 0;
    /// The saved streaks are zero while a level runs, so that abandoning it loses them.
    int _previousWinStreak = 0;
    int _previousSBHWinStreak = 0;
    bool _exploded = false;
    bool _isLeaving = false;
    /// From the start of a level until the player quits or restarts it.
    Lifespan _playing;
    std::string _levelFailedReason;
    double _timeLooseFocus = 0;
};

} // namespace pitfold
