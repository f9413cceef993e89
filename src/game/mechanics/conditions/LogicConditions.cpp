/*
 * Conditions that combine, invert or trigger on something other than a position or a clock, all
 * reporting through ValueChanged. The two wrappers pass their controller on to the conditions
 * inside them and turn those reports into their own. Where a subscription is tied to a Lifespan,
 * the span is begun at the start and ended at the stop, so each run listens under its own owner.
 */
#include "game/mechanics/conditions/LogicConditions.h"

#include "game/config/IGameManager.h"
#include "game/mechanics/EffectController.h"

namespace pitfold {

void InvertResultCondition::StartCondition(Ref<EffectController> controller) {
    if (!_condition) return;
    _condition->StartCondition(controller);
    _started.Begin();
    // Subscribed only after the inner start, so a report raised during it passes unheard. An
    // AlwaystrueCondition inside raises true while starting, and no false comes out of here for
    // it.
    _condition->ValueChanged.Subscribe(_started.Current(), this, &InvertResultCondition::OnInnerValue);
}

void InvertResultCondition::StopCondition() {
    if (!_condition) return;
    _condition->StopCondition();
    _started.End();
}

namespace {

class AlwaystrueCondition final : public PolledCondition {
public:
    void StartCondition(Ref<EffectController> controller) override {
        PolledCondition::StartCondition(controller);
        CheckCondition();
    }
    // Raises on each call, without comparing against an earlier value.
    void CheckCondition() override { ValueChanged.Raise(true); }
};

/// After each report of any of its conditions, reports whether all of them last said true.
class MultipleAndCondition final : public ICondition {
public:
    void Describe(Fields& fields) override { fields("_conditions", _conditions); }
    // With null entries gone, the loops below can call through each pointer without a test.
    void OnAfterRead() override { std::erase(_conditions, nullptr); }

    void StartCondition(Ref<EffectController> controller) override {
        // One flag for each condition, all false, must exist before the first start, because
        // Evaluate may be called from inside it.
        _values.assign(_conditions.size(), false);
        _started.Begin();
        // A report may stop this condition before the rest have been started; they are then started unheard.
        const Owner started = _started.Current();
        // The bound is read from _values on each pass, so once StopCondition has emptied it the
        // loop ends.
        for (size_t i = 0; i < _values.size(); ++i) {
            // Subscribing before the start, unlike InvertResultCondition, lets a report raised
            // while starting count.
            _conditions[i]->ValueChanged.Subscribe(started, [this, i](bool value) { Evaluate(i, value); });
            _conditions[i]->StartCondition(controller);
        }
    }

    void StopCondition() override {
        // Emptied first, so that Evaluate ignores whatever the inner conditions report while they
        // are being stopped.
        _values.clear();
        _started.End();
        for (const auto& condition : _conditions)
            condition->StopCondition();
    }

    bool IsChecking() const override { return std::ranges::any_of(_conditions, &ICondition::IsChecking); }

    void CheckCondition() override {
        for (const auto& condition : _conditions)
            condition->CheckCondition();
    }

private:
    void Evaluate(size_t index, bool value) {
        if (_values.empty()) return;
        _values[index] = value;
        // With flags true, true, false the count is 1 and false goes out; when the third turns
        // true the count is 0 and true goes out. Nothing is raised once no inner condition is
        // checking.
        if (IsChecking()) ValueChanged.Raise(std::ranges::count(_values, false) == 0);
    }

    std::vector<std::shared_ptr<ICondition>> _conditions;
    std::vector<bool> _values;
    Lifespan _started;
};

class GameStartedCondition final : public ICondition {
public:
    void StartCondition(Ref<EffectController>) override {
        // A condition started after the game has begun reports at once, since it would otherwise
        // wait for an event that has already passed.
        if (Require(IGameManager::Instance(), "the game")->HasGameStarted)
            Report();
        else
            IGameManager::OnGameStarted.Subscribe(this, &GameStartedCondition::Report);
    }
    // Constant, so a MultipleAndCondition that holds one of these passes its own checking test
    // whatever the others say.
    bool IsChecking() const override { return true; }

private:
    void Report() { ValueChanged.Raise(true); }
};

/// Reports once, when another controller's effects have finished.
class EffectFinishedCondition final : public PolledCondition {
public:
    void Describe(Fields& fields) override { fields("_effectController", _effectController); }

    void StartCondition(Ref<EffectController> controller) override {
        PolledCondition::StartCondition(controller);
        _started.Begin();
        // Without a controller to watch, nothing is subscribed and OnFinished is not reached.
        if (_effectController)
            _effectController->EffectFinished.Subscribe(_started.Current(), this, &EffectFinishedCondition::OnFinished);
    }

    void StopCondition() override {
        PolledCondition::StopCondition();
        _started.End();
    }

private:
    void OnFinished() { ReportAndStop(); }

    Ref<EffectController> _effectController;
    Lifespan _started;
};

} // namespace

REGISTER_TYPE(AlwaystrueCondition);
REGISTER_TYPE(CrabCondition);
REGISTER_TYPE(EffectFinishedCondition);
REGISTER_TYPE(GameStartedCondition);
REGISTER_TYPE(InvertResultCondition);
REGISTER_TYPE(MultipleAndCondition);

} // namespace pitfold
