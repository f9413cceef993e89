#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// What the super hole did in this level, for the level-end record.
class SuperBlackHoleAnalytics {
public:
    static SuperBlackHoleAnalytics& Instance();

    void Reset() { *this = {}; }
    void RegisterActive() { _active = true; }
    void RegisterProgressValue(int value) { _progressValue = value; }
    void RegisterRevive() { ++_reviveCount; }
    void RegisterItemDropped() { _itemDropped = true; }
    void RegisterItemConsumed();
    Json GetAnalyticsForLevelEnd() const;

private:
    bool _active = false;
    int _progressValue = 0;
    int _reviveCount = 0;
    bool _itemDropped = false;
    bool _itemConsumed = false;
    int _activationCount = 0;
};

} // namespace pitfold
