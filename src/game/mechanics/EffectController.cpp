/*
 * Drives an item's effects through a small state machine. A start call makes the controller wait
 * for its start condition, whose trigger starts the effects and swaps watching over to the stop
 * condition. Update then ticks the effects until none is running or a stop comes, and the finished
 * policy decides between resting, restarting and removal. Conditions report through events that
 * are subscribed once in Start, and one stopwatch serves both the grace period and the restart
 * delay.
 */
#include "game/mechanics/EffectController.h"

#include "game/gameflow/GameManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/ItemEffects.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold {

using enum EffectControllerState;

REGISTER_TYPE(EffectController);

namespace {

/// Building a level reaches an item's effects through its controllers.
const struct EffectsOfItems {
    // Runs during static initialization, before a level can be built. The lookup returns one inner
    // list for each controller, with null effects kept, so positions match those in the
    // controller.
    EffectsOfItems() {
        ItemEffects::FindWith([](const Node& item) {
            std::vector<std::vector<std::shared_ptr<Service>>> effects;
            for (const Ref<EffectController>& controller : item.GetAll<EffectController>())
                effects.emplace_back(controller->Effects().begin(), controller->Effects().end());
            return effects;
        });
    }
} effectsOfItems;

} // namespace

void EffectController::Describe(Fields& fields) {
    fields("_activeAtStart", _activeAtStart);
    fields("_startAtLoad", _startAtLoad);
    fields("_startCondition", _startCondition);
    fields("_stopCondition", _stopCondition);
    fields("_terminationCondition", _terminationCondition);
    fields("_effects", _effects);
    fields("_description", _description);
    fields("_effectsFinishedPolicy", _effectsFinishedPolicy);
    fields("_terminationPolicy", _terminationPolicy);
    fields("_graceSeconds", _graceSeconds);
    fields("_restartDelay", _restartDelay);
    fields("_restartController", _restartController, Mark::Optional);
    fields("_effectFinishedPolicyOnStop", _effectFinishedPolicyOnStop);
}

std::shared_ptr<IEffect> EffectController::GetEffect(int index) const {
    return index >= 0 && index < int(_effects.size()) ? _effects[index] : nullptr;
}

Ref<FallingItem> EffectController::Item() const {
    return _item ? _item : Get<FallingItem>();
}

void EffectController::Start() {
    // Applies the ticking rule to the state it already has, which is Deactivated unless something
    // started it earlier.
    SetState(_state);
    // Subscribed before the controller can start, so that a condition which reports at once is
    // heard.
    RegisterConditions();
    const Ref<GameManager> game = GameManager::Instance();
    if (!_activeAtStart || !game) return;
    if (game->HasGameStarted || _startAtLoad)
        StartEffectController();
    else
        GameManager::OnGameStarted.Subscribe(this, &EffectController::StartEffectController);
}

// The termination condition is watched from here until the clean-up, whatever the state. The other
// two are only subscribed to here and are switched on and off as the state changes.
void EffectController::RegisterConditions() {
    if (_startCondition) _startCondition->ValueChanged.Subscribe(this, &EffectController::OnStartTriggered);
    if (_stopCondition) _stopCondition->ValueChanged.Subscribe(this, &EffectController::OnStopTriggered);
    if (!_terminationCondition) return;
    _terminationCondition->ValueChanged.Subscribe(this, &EffectController::DestroySelf);
    _terminationCondition->StartCondition(this);
}

void EffectController::SetState(EffectControllerState state) {
    _state = state;
    // A level holds hundreds of these, nearly all of them waiting.
    SetTicking(state == ExecutingEffects || state == Finishing);
}

void EffectController::StartEffectController() {
    // A controller that is already waiting is left alone, and one that was cleaned up cannot be
    // revived by a late call.
    if (_state == CheckingCondition || _isCleanedUp) return;
    SetEnabled(true);
    ActivateStartingConditions();
}

void EffectController::ActivateStartingConditions() {
    SetState(CheckingCondition);
    if (_startCondition) _startCondition->StartCondition(this);
    if (_stopCondition) _stopCondition->StopCondition();
}

void EffectController::OnStartTriggered(bool value) {
    if (value) StartEffect();
}

void EffectController::StartEffect() {
    // A trigger during a run is ignored, so running effects are not started a second time.
    if (_state == ExecutingEffects || _isCleanedUp) return;
    SetEnabled(true);
    SetState(ExecutingEffects);
    if (_startCondition) _startCondition->StopCondition();
    if (_stopCondition) _stopCondition->StartCondition(this);
    for (const auto& effect : _effects)
        if (effect) effect->Start(this);
}

void EffectController::OnStopTriggered(bool value) {
    if (!value) return;
    // A hard stop acts at once. Otherwise the first trigger starts the stopwatch and later ones
    // leave it alone, so they cannot push the end back: with 0.1 seconds of grace from 12.0, the
    // effects stop in the first played frame from 12.1 on.
    if (_terminationPolicy == TerminationPolicy::HardStop)
        StopEffectController();
    else if (!std::exchange(_willStop, true))
        StartStopwatch();
}

void EffectController::StopEffectController() {
    if (_state == Deactivated) return;
    // While it waits or is finishing, no effect is running, so there is none to stop.
    if (_state == ExecutingEffects)
        for (const auto& effect : _effects)
            if (effect) effect->Stop();
    if (_effectFinishedPolicyOnStop) ExecuteEffectStoppedPolicy();
    // Cleared so that the next run does not inherit a pending stop.
    _willStop = false;
    if (_stopCondition) _stopCondition->StopCondition();
    SetState(Deactivated);
}

void EffectController::ExecuteEffectStoppedPolicy() {
    if (_effectsFinishedPolicy == EffectsFinishedPolicy::Destroy) Remove();
    if (_effectsFinishedPolicy == EffectsFinishedPolicy::StartController) Restart();
}

void EffectController::Restart() {
    if (!GetNode()->IsBeingDestroyed()) (_restartController ? *_restartController : *this).StartEffectController();
}

void EffectController::Update() {
    if (!MechanicsWorld::IsBeingPlayed()) return;
    if (_state == Finishing && HasElapsed(_restartDelay)) {
        // The stop comes first because it ends in Deactivated; the other way round it would undo
        // the waiting state that the restart sets.
        StopEffectController();
        Restart();
    } else if (_state == ExecutingEffects) {
        if (_willStop && HasElapsed(_graceSeconds)) StopEffectController();
        Tick(Time::Delta());
    }
}

void EffectController::Tick(float deltaTime) {
    // Each effect is ticked even when an earlier one is known to be running, which a
    // short-circuiting "or" would prevent. With no effects the result stays false, and the run
    // finishes on its first tick.
    bool anyRunning = false;
    for (const auto& effect : _effects)
        if (effect) anyRunning |= effect->Tick(deltaTime);
    if (!anyRunning) EvaluateEffectsFinishedPolicy();
}

void EffectController::EvaluateEffectsFinishedPolicy() {
    EffectFinished.Raise();
    switch (_effectsFinishedPolicy) {
    case EffectsFinishedPolicy::Destroy:
        // The state stays ExecutingEffects, so this case is reached again in later frames; the
        // flag keeps the removal from being scheduled anew.
        if (!std::exchange(_isRemovalPending, true)) RemoveAfter(_restartDelay);
        break;
    case EffectsFinishedPolicy::StartController:
        SetState(Finishing);
        StartStopwatch();
        break;
    default: StopEffectController(); SetEnabled(false);
    }
}

void EffectController::DestroySelf(bool value) {
    if (!value) return;
    CleanUp();
    Remove();
}

void EffectController::CleanUp() {
    // Raised before the stop, so that a policy which restarts this controller is turned away. It
    // also makes the second call, from OnDestroy after DestroySelf, do nothing.
    if (std::exchange(_isCleanedUp, true)) return;
    StopEffectController();
    // The stop above leaves the start and termination conditions alone and returns early when
    // Deactivated, so all three are stopped here.
    for (const auto& condition : {_startCondition, _stopCondition, _terminationCondition})
        if (condition) condition->StopCondition();
}

} // namespace pitfold
