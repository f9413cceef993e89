#pragma once

#include "core/object/Event.h"

namespace pitfold {

class IGameTimeService {
public:
    virtual ~IGameTimeService() = default;

    virtual void AddTime(int seconds) = 0;
    virtual void RemoveTime(int seconds) = 0;
    virtual void AddNextLevelExtraTime(int seconds) = 0;
    virtual int GetNextLevelExtraTime() const = 0;
    virtual void ResetNextLevelExtraTime() = 0;

    Event<int> TimeAdded;
    Event<int> TimeRemoved;
};

/// Relays seconds to the running level timer, and saves those granted in advance for the next level.
class GameTimeService final : public IGameTimeService {
public:
    void AddTime(int seconds) override { TimeAdded.Raise(seconds); }
    void RemoveTime(int seconds) override { TimeRemoved.Raise(seconds); }
    void AddNextLevelExtraTime(int seconds) override;
    int GetNextLevelExtraTime() const override;
    void ResetNextLevelExtraTime() override;
};

} // namespace pitfold
