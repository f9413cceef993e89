#pragma once

#include "core/object/Lifespan.h"
#include "core/time/DateTime.h"
#include "engine/scene/Template.h"
#include "game/config/IGameManager.h"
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
class GameManager final : public SingletonMB<GameManager>, public IGameManager {
public:
    GameManager();
    ~GameManager() override;
    void Describe(Fields& fields) override;
    using SingletonMB<GameManager>::Instance;

    GameState State() const override;
    void SetState(GameState state);
    Ref<Hole> LocalPlayer() const override { return _localPlayer; }
    const Prefab<Hole>& GetHolePrefab() const { return _holeImprovedPrefab; }
    bool DebugForceLevel() const override { return _debugForceLevel; }
    int Duration() const override { return _duration; }
    int CompleteLevelDuration() const override { return _levelDuration + _bonusDuration; }
    int PreviousWinStreak() const override { return _previousWinStreak; }
    bool Exploded() const override { return _exploded; }
    const std::string& LevelFailedReason() const { return _levelFailedReason; }
    bool IsLeaving() const override { return _isLeaving; }
    bool IsBeingDestroyed() const override { return GetNode()->IsBeingDestroyed(); }
    void SetLevelFailedReason(std::string reason);

    void OnLivesTimer(DateTime now) override;
    void StartHomeAnimations() override;
    void StopHomeAnimations();
    bool HasFinishedAnimationsLoop() const override;
    bool IsInHomeAnimationsLoop() const override;

    bool CheckLivesAndStartGame() override;
    Task<> RunGameStart(bool skipHome) override;

    void AddTime(int seconds) override;
    void RemoveTime(int seconds) override;
    int CalculateStars() const;
    int GetCoinReward() const;
    void GiveCoins(int quantity, ResourceFlowReason flowReason, EventId trackEventId = {});

    void GameWinLevel(bool isDebug = false) override;
    /// Wins with ten seconds left, for testing.
    void WinLate(bool isDebug);
    void Explode() override;
    void GameLostExploded() override;
    /// The level is failed, but the player may still buy a way on.
    void GameFailed(const std::string& reason);
    GameSettings::ExtraTimeSetting GetExtraTimeSetting() const override;
    void ResumeGame() override;
    void ReviveAfterExplosion() override;
    void GameLost(const std::string& reason) override;

    Task<> QuitGame() override;
    Task<> RestartLevel() override;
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

    /// Starts the level, with no check of the home's state: the callers have made them.
    Task<> LaunchGameStart(bool skipHome);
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
    /// Where the clock that the timers follow stood when the player's state was last marked for saving by the lives'
    /// tick.
    DateTime _timersClockMarked;
};

} // namespace pitfold
