#include "game/levelplay/state/GameplayProxy.h"

#include "core/object/Lifespan.h"
#include "game/levelplay/state/GameStateMachine.h"
#include "game/levelplay/state/GameStateService.h"
#include "game/levelplay/state/GameTimeService.h"
#include "game/telemetry/PlayedLevel.h"

namespace pitfold {
namespace {

std::shared_ptr<IGameStateService> gameStateService;
std::shared_ptr<IGameTimeService> gameTimeService;
std::unique_ptr<GameStateMachine> stateMachine;
/// From `Initialize` to `Reset`: the service's changes are passed on.
Lifespan relaying;

IGameTimeService& TimeService() {
    return *Require(gameTimeService, "GameplayProxy::Initialize");
}

/// The analytics hear when a level is lost, to tell what was bought on its loss screens.
const struct FillsPlayedLevel {
    FillsPlayedLevel() {
        PlayedLevel::Filled().watchLost = [](Owner owner, std::function<void(bool lost)> listener) {
            GameplayProxy::StateChanged.Subscribe(std::move(owner), [listener = std::move(listener)](GameState state) {
                listener(state == GameState::Lost);
            });
        };
    }
} fillsPlayedLevel;

} // namespace

Event<GameState> GameplayProxy::StateChanged;

void GameplayProxy::Initialize() {
    gameStateService = std::make_shared<GameStateService>(GameState::Waiting);
    gameTimeService = std::make_shared<GameTimeService>();
    if (stateMachine) stateMachine->Dispose();
    stateMachine = std::make_unique<GameStateMachine>(gameStateService, gameTimeService);

    relaying.Begin();
    gameStateService->StateChanged.Subscribe(relaying.Current(), [](auto state) { StateChanged.Raise(state); });
    StateChanged.Raise(gameStateService->State());
}

void GameplayProxy::Reset() {
    relaying.End();
}

GameState GameplayProxy::GameState() {
    return gameStateService ? gameStateService->State() : GameState::Waiting;
}

void GameplayProxy::ChangeState(pitfold::GameState gameState) {
    Require(gameStateService, "GameplayProxy::Initialize")->ChangeState(gameState);
}

void GameplayProxy::SubscribeTimeAdded(Owner owner, std::function<void(int)> listener) {
    TimeService().TimeAdded.Subscribe(owner, std::move(listener));
}

void GameplayProxy::SubscribeTimeRemoved(Owner owner, std::function<void(int)> listener) {
    TimeService().TimeRemoved.Subscribe(owner, std::move(listener));
}

void GameplayProxy::AddNextLevelExtraTime(int seconds) {
    TimeService().AddNextLevelExtraTime(seconds);
}

} // namespace pitfold
