/*
 * Keeps one process-wide restart function, set through RestartWith and awaited by Restart, which
 * logs an error and ends when none has been set.
 */
#include "game/gameflow/IApplication.h"

#include "core/Log.h"

namespace pitfold {
namespace {

std::function<Task<>()>& Restarter() {
    static std::function<Task<>()> restart;
    return restart;
}

} // namespace

Task<> IApplication::Restart() {
    if (!Restarter()) co_return Log::Error("Nothing knows how to restart the application");
    co_await Restarter()();
}

void IApplication::RestartWith(std::function<Task<>()> restart) {
    Restarter() = std::move(restart);
}

} // namespace pitfold
