/*
 * Defines the boosters that a player can fire and how each one's effect starts and ends. All go
 * through the base activation first, which marks them active and handles the cost. After that they
 * take one of three paths: the bonus manager times the effect and calls back at the end, a routine
 * here waits out the duration, or the effect is instant and ends within the same call. Each path
 * finishes in `OnDeactivateBonus`, which resets the state.
 */
#include "game/config/IApp.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/bonus/ActivableGameBonus.h"
#include "game/levelplay/bonus/BonusManager.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/CameraManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"

namespace pitfold {
namespace {

/// A booster whose effect is timed by the bonus manager, for as long as a remote tunable says.
template <int (ABTestManager::*Seconds)() const>
class RemotelyTimedBooster : public ActivableGameBonus {
public:
    void OnActivateBonus(bool isFree) override {
        ActivableGameBonus::OnActivateBonus(isFree);
        // The tunable is read again at each activation and replaces the configured `Duration`. The
        // template argument is a pointer to a member function, so one class body serves several
        // tunables.
        Duration = (*ABTestManager::Instance.*Seconds)();
        BonusManager::Instance()->ActivateBonus(this, Id, float(Duration), [this] { OnDeactivateBonus(); });
    }

private:
    void Update() override {
        // The manager reports the part that has passed, while `Percent` is the part left: a
        // progress of 0.25 gives 0.75. The check keeps the zero set by deactivation from being
        // overwritten.
        if (IsActivated) Percent = 1 - BonusManager::Instance()->GetBonusProgress(Id);
    }
};

// These four differ only in the tunable that sets their length; the bonus manager tells them apart
// by `Id`.
class ActivableGameBonus_Magnet final : public RemotelyTimedBooster<&ABTestManager::BoosterMagnetDuration> {};
class ActivableGameBonus_Compass final : public RemotelyTimedBooster<&ABTestManager::BoosterCompassDuration> {};
class ActivableGameBonus_EnlargeHole final : public RemotelyTimedBooster<&ABTestManager::BoosterEnlargeDuration> {};
class ActivableGameBonus_TimeFreeze final : public RemotelyTimedBooster<&ABTestManager::BoosterTimeFreezeDuration> {};

// Timed by the bonus manager too, but for its own `Duration` rather than a remote one.
class ActivableGameBonus_Invincibility final : public ActivableGameBonus {
public:
    void OnActivateBonus(bool isFree) override {
        ActivableGameBonus::OnActivateBonus(isFree);
        BonusManager::Instance()->ActivateBonus(this, Id, float(Duration), [this] { OnDeactivateBonus(); });
    }
};

/// Blows up everything near the hole, which counts as swallowed.
class ActivableGameBonus_Bombing final : public ActivableGameBonus {
public:
    void OnActivateBonus(bool isFree) override {
        ActivableGameBonus::OnActivateBonus(isFree);
        LevelManager::Instance()->ExplodeSurroundingItems(IApp::Settings().MalusGigantismDistanceScale);
        // Nothing lasts here, so the booster is active only during this call.
        OnDeactivateBonus();
    }
};

/// A booster that waits out its own `Duration`.
class SelfTimedBooster : public ActivableGameBonus {
public:
    void OnActivateBonus(bool isFree) override {
        ActivableGameBonus::OnActivateBonus(isFree);
        StartRoutine(Run());
    }

private:
    // Called with true when the effect starts and with false when the wait is over; an override
    // must undo on the second call whatever does not end by itself.
    virtual void SwitchEffect(bool on) = 0;

    Routine Run() {
        SwitchEffect(true);
        // The wait also stops when the level ends, so the effect is switched off then as well and
        // does not keep its multipliers.
        co_await Cooldown();
        SwitchEffect(false);
        OnDeactivateBonus();
    }
};

class ActivableGameBonus_EagleVision final : public SelfTimedBooster {
public:
    void Describe(Fields& fields) override {
        SelfTimedBooster::Describe(fields);
        fields("DezoomMultiplier", DezoomMultiplier);
        fields("SpeedMultiplier", SpeedMultiplier);
    }

    float DezoomMultiplier = 2;
    float SpeedMultiplier = 1.5f;

private:
    void SwitchEffect(bool on) override {
        // A multiplier of 1 is the neutral value, so switching off does not depend on what was set
        // before.
        CameraManager::Instance()->SetDezoomMultiplier(on ? DezoomMultiplier : 1);
        LevelScene::Player()->SetSpeedMultiplier(on ? SpeedMultiplier : 1);
    }
};

class ActivableGameBonus_Shrinking final : public SelfTimedBooster {
    void SwitchEffect(bool on) override {
        // The level manager gives the items their size back by itself.
        if (!on) return;
        const GameSettings& settings = IApp::Settings();
        // The duration goes along because the level manager times the shrinking itself; the
        // routine's own wait keeps the booster's state and `Percent` up to date.
        LevelManager::Instance()->ShrinkSurroundingItems(settings.MalusGigantismDistanceScale,
                                                         settings.BonusDwarfismScale, float(Duration));
    }
};

class ActivableGameBonus_SpeedBoost final : public SelfTimedBooster {
public:
    void Describe(Fields& fields) override {
        SelfTimedBooster::Describe(fields);
        fields("SpeedMultiplier", SpeedMultiplier);
    }

    float SpeedMultiplier = 1.4f;

private:
    void SwitchEffect(bool on) override { LevelScene::Player()->SetSpeedMultiplier(on ? SpeedMultiplier : 1); }
};

} // namespace

// The classes are in an unnamed namespace, so other files cannot name them, and registration is
// what makes them known by type. A new kind needs its own line here.
REGISTER_TYPE(ActivableGameBonus_Bombing);
REGISTER_TYPE(ActivableGameBonus_Compass);
REGISTER_TYPE(ActivableGameBonus_EagleVision);
REGISTER_TYPE(ActivableGameBonus_EnlargeHole);
REGISTER_TYPE(ActivableGameBonus_Invincibility);
REGISTER_TYPE(ActivableGameBonus_Magnet);
REGISTER_TYPE(ActivableGameBonus_Shrinking);
REGISTER_TYPE(ActivableGameBonus_SpeedBoost);
REGISTER_TYPE(ActivableGameBonus_TimeFreeze);

} // namespace pitfold
