#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"
#include "game/util/schedule/IDayManager.h"

namespace pitfold {

/// Counts the local calendar days since the game was first launched on this device.
class DayManager : public Component, public IDayManager {
public:
    /// Empty when no loaded scene has one.
    static Ref<DayManager> Instance();

    DateTime FirstLaunchTime() const { return _firstLaunchTime; }
    int ElapsedDaysSinceFirstLaunch() const override;

    /// For developers: moves the first launch one day back.
    void SimulateEndOfDay();

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void BecomeInstance(bool persistent);
    void ReadFirstLaunch();

    static inline Ref<DayManager> _instance;

    DateTime _firstLaunchTime;
    /// In the editor only, `daysSinceFirstLaunch` replaces the count.
    bool forceDaySinceFirstLaunch = false;
    int daysSinceFirstLaunch = 0;
    bool dontDestroyOnLoad = true;
};

} // namespace pitfold
