#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "core/time/DateTime.h"
#include "game/config/GameSettings.h"
#include "game/config/GameState.h"

namespace pitfold {

class Hole;
class MetaBonus;
class MetaMalus;
struct LevelData;

/// What the screens, the level and the services ask of the game scene's controller without holding it: how far the
/// level has come, its clock, its ends and the results of the last one. `GameManager` is the one that answers; a file
/// that boots the scene or runs the home checks includes that.
class IGameManager {
public:
    /// The controller of the game scene, or null while there is none.
    static IGameManager* Instance();
    /// Loads the game scene afresh.
    static Task<> ReloadScene();
    /// Saves, and starts the whole application again. The home of the game being left stops its checks first.
    static Task<> HardReload();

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
    /// Whether the start of the level being played took a life, which a loss does not give back; not while the lives
    /// are unlimited.
    static inline bool LastLevelSpentALife = false;
    /// While set, it is played in place of the regular level.
    static inline std::shared_ptr<LevelData> ForceLevel;

    static inline Event<> OnGameStarted;
    static inline Event<> OnGameLost;
    /// The stars of every won level, before the game moves on to the next.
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

    virtual GameState State() const = 0;
    virtual Ref<Hole> LocalPlayer() const = 0;
    virtual bool DebugForceLevel() const = 0;
    /// Seconds left.
    virtual int Duration() const = 0;
    virtual int CompleteLevelDuration() const = 0;
    virtual int PreviousWinStreak() const = 0;
    virtual bool Exploded() const = 0;
    /// On the way out of this game scene: a reload or a hard reload has begun.
    virtual bool IsLeaving() const = 0;
    /// The game scene is being thrown away.
    virtual bool IsBeingDestroyed() const = 0;

    /// One tick of the lives display, which also regenerates at most one life.
    virtual void OnLivesTimer(DateTime now) = 0;
    virtual void StartHomeAnimations() = 0;
    virtual bool HasFinishedAnimationsLoop() const = 0;
    /// True during the first pass of the home checks.
    virtual bool IsInHomeAnimationsLoop() const = 0;

    /// True if a start was launched. With no life left it opens the popup that says so.
    virtual bool CheckLivesAndStartGame() = 0;
    virtual Task<> RunGameStart(bool skipHome) = 0;

    virtual void AddTime(int seconds) = 0;
    /// Always leaves a second.
    virtual void RemoveTime(int seconds) = 0;

    virtual void GameWinLevel(bool isDebug = false) = 0;
    virtual void Explode() = 0;
    virtual void GameLostExploded() = 0;
    /// The offer for the next extra time. Throws if the settings hold none.
    virtual GameSettings::ExtraTimeSetting GetExtraTimeSetting() const = 0;
    virtual void ResumeGame() = 0;
    virtual void ReviveAfterExplosion() = 0;
    /// Books the defeat.
    virtual void GameLost(const std::string& reason) = 0;

    /// These end in the scene's reload, and run on when this object is gone.
    virtual Task<> QuitGame() = 0;
    virtual Task<> RestartLevel() = 0;

protected:
    ~IGameManager() = default;
};

} // namespace pitfold
