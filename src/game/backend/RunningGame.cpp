#include "game/backend/RunningGame.h"

#include "core/Log.h"

namespace pitfold {
namespace {

RunningGame::Hooks& Filled() {
    static RunningGame::Hooks hooks;
    return hooks;
}

} // namespace

void RunningGame::HardReload() {
    if (Filled().hardReload) Filled().hardReload();
}

void RunningGame::OnSecond(DateTime now) {
    if (Filled().onSecond) Log::Guarded([&] { Filled().onSecond(now); });
}

void RunningGame::Fill(Hooks hooks) {
    Filled() = std::move(hooks);
}

} // namespace pitfold
